#pragma once

#include "store/Settings.h"

#include <QDialog>
#include <QString>

class QFileSystemModel;
class QLineEdit;
class QTreeView;
class QToolButton;

namespace velda {

// "Seleccione destino": the folder a presentation archive is written to.
class FrmRutaXml : public QDialog {
    Q_OBJECT
public:
    // Starts in the folder the last archive went to (the user's documents the
    // first time); the folder accepted is remembered for the next one.
    explicit FrmRutaXml(const Settings& ajustes, QWidget* parent = nullptr);

    void DevolverNombreXML(const QString& prefijo) { prefijo_ = prefijo; }
    bool CerroAceptando() const { return aceptado_; }
    QString DevolverRuta() const { return ruta_; }
    bool sobreescribir() const { return sobreescribir_; }

    // Asks for the folder of an archive named after `prefijo`; false when
    // cancelled, else the folder in `ruta` and whether to overwrite.
    static bool pregunto(QWidget* parent, const Settings& ajustes, const QString& prefijo, QString& ruta, bool& sobreescribir);

    void setRuta(const QString& ruta); // moves the tree to the folder
    QToolButton* cmdAceptar() const { return acep_; }
    QToolButton* cmdCancelar() const { return canc_; }
    QTreeView* arbol() const { return arbol_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void muestroCarpeta();
    void aceptar();

    const Settings& ajustes_;
    QLineEdit* txtRuta_;
    QTreeView* arbol_;
    QFileSystemModel* modelo_;
    QToolButton* acep_;
    QToolButton* canc_;
    QString prefijo_;
    QString ruta_;
    bool aceptado_ = false;
    bool sobreescribir_ = false;
    // The tree follows the chosen folder while the model reads its way there,
    // until the user picks another.
    bool siguiendo_ = true;
    bool moviendo_ = false;
};

} // namespace velda
