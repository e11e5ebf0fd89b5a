#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;

namespace velda {

struct Session;
class ButtonColumn;
class DateEdit;

// The presentation screen of the current declaration: due date, "Dis" builds
// the archive in the folder chosen in FrmRutaXml and marks the declaration.
class frmLiqDDJJ : public QDialog {
    Q_OBJECT
public:
    frmLiqDDJJ(QWidget* parent, Session& session, const QString& title);

    // Checks the agent's name, then shows the screen modally.
    static void Ejecutar(QWidget* parent, Session& session, const QString& title);

    // The destination question; by default FrmRutaXml. Returns false when
    // cancelled.
    using Destino = std::function<bool(QWidget* parent, const QString& prefijo, QString& ruta, bool& sobreescribir)>;
    void setDestino(Destino d) { destino_ = std::move(d); }

    ButtonColumn* cmdMant() const { return cmdMant_; }
    DateEdit* txtFechaVence() const { return txtFechaVence_; }
    QToolButton* cmdRest() const { return cmdRest_; }
    QLabel* lblVenceSist() const { return lblVenceSist_; }
    QLineEdit* txtFechaGene() const { return txtFechaGene_; }

private:
    void cargo();
    void accion(const QString& acc);
    void genero();

    Session& s_;
    Destino destino_;
    QLineEdit* txtAnio_;
    QLineEdit* txtPeriodo_;
    QLineEdit* txtTipoDDJJ_;
    QLabel* lblRectif_;
    QLineEdit* txtRectif_;
    QLineEdit* txtFechaGene_;
    DateEdit* txtFechaVence_;
    QLabel* lblVenceSist_;
    QToolButton* cmdRest_;
    ButtonColumn* cmdMant_;
    QProgressBar* barra_;
};

} // namespace velda
