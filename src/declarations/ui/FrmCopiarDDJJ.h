#pragma once

#include "store/SharedTypes.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QStatusBar;

namespace velda {

struct Session;
class ButtonColumn;

// FrmCopiarDDJJ: shows the chosen declaration and the rectification a copy of
// it becomes; "Aceptar" copies it with all its rows. Mode 0 until a copy is
// made ("Aceptar", "Cancelar"), then mode 1 ("Salir").
class FrmCopiarDDJJ : public QDialog {
    Q_OBJECT
public:
    FrmCopiarDDJJ(Session& session, const DeclarationKey& origen, QWidget* parent = nullptr);

    // Opens the screen modally with that caption; true when a copy was made.
    static bool Ejecutar(Session& session, const DeclarationKey& origen, const QString& title, QWidget* parent = nullptr);

    // False when opening failed (its error was shown); the caller then drops the screen.
    bool cargado() const { return cargado_; }
    bool copiaExitosa() const { return copiaExitosa_; }
    int mode() const { return mode_; }
    int nroDestino() const { return nroDestino_; }
    ButtonColumn* buttons() const { return cmdMant_; }
    QStatusBar* statusBar() const { return staEstado_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cmdMantClick(const QString& acc);
    bool chequeoDatos();
    void copio();
    void aplico(int mode);

    Session& session_;
    DeclarationKey origen_;
    int nroDestino_ = 0;
    int mode_ = 0;
    bool cargado_ = false;
    bool copiaExitosa_ = false;

    QLabel* lblPeriodoOrigen_;
    QLabel* lblAnioOrigen_;
    QLabel* lblTipoOrigen_;
    QLabel* lblNroOrigenCaption_;
    QLabel* lblNroOrigen_;
    QLineEdit* txtPeriodo_;
    QLineEdit* txtAnio_;
    QLineEdit* txtTipo_;
    QLineEdit* txtNro_;
    ButtonColumn* cmdMant_;
    QStatusBar* staEstado_;
    QProgressBar* barra_;
};

} // namespace velda
