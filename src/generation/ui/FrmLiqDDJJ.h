#pragma once

#include "generation/Revision.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;

namespace velda {

struct Session;
class ButtonColumn;
class DateEdit;
class FrmRevision;

// The presentation screen of the current declaration: due date, "Generar" builds
// the archive in the folder chosen in FrmRutaXml and marks the declaration.
// The declaration is checked when the screen opens and again before each
// generation: its summary stays beside the button, and a declaration with
// problems shows them in FrmRevision instead of being generated.
class FrmLiqDDJJ : public QDialog {
    Q_OBJECT
public:
    FrmLiqDDJJ(QWidget* parent, Session& session, const QString& title);

    // Checks the agent's name, then shows the screen modally.
    static void Ejecutar(QWidget* parent, Session& session, const QString& title);

    // The destination question; by default FrmRutaXml. Returns false when
    // cancelled.
    using Destino = std::function<bool(QWidget* parent, const QString& prefijo, QString& ruta, bool& sobreescribir)>;
    void setDestino(Destino d) { destino_ = std::move(d); }
    // How the problems are shown; by default FrmRevision, modally. True when the
    // agent agreed to present amounts rounded.
    using MuestroRevision = std::function<bool(FrmRevision& dlg)>;
    void setMuestroRevision(MuestroRevision m) { muestroRevision_ = std::move(m); }

    ButtonColumn* cmdMant() const { return cmdMant_; }
    DateEdit* txtFechaVence() const { return txtFechaVence_; }
    QToolButton* cmdRest() const { return cmdRest_; }
    QLabel* lblVenceSist() const { return lblVenceSist_; }
    QLineEdit* txtFechaGene() const { return txtFechaGene_; }
    QLabel* lblResumen() const { return lblResumen_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void cargo();
    // Checks the declaration and shows its summary (an error when it cannot be read).
    void reviso();
    void muestroResumen(const revision::Revision& r);
    void accion(const QString& acc);
    void genero();

    Session& s_;
    Destino destino_;
    MuestroRevision muestroRevision_;
    bool revisada_ = false;
    QLineEdit* txtAnio_;
    QLineEdit* txtPeriodo_;
    QLineEdit* txtTipoDDJJ_;
    QLabel* lblRectif_;
    QLineEdit* txtRectif_;
    QLineEdit* txtFechaGene_;
    DateEdit* txtFechaVence_;
    QLabel* lblVenceSist_;
    QToolButton* cmdRest_;
    QLabel* lblResumen_;
    ButtonColumn* cmdMant_;
    QProgressBar* barra_;
};

} // namespace velda
