#pragma once

#include "WorkScreens.h"
#include "declarations/Agente.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace velda {

class ButtonColumn;
class CuitEdit;
class EmailEdit;
class ValidTextBox;

// FrmDatosAI: the agent's activity and signer, the first screen of a run and a
// child of the main window for the whole run. "&Declaraciones Juradas" opens the
// declaration list (with the given work screens) once both are recorded.
class FrmDatosAI : public QWidget {
    Q_OBJECT
public:
    FrmDatosAI(Session& session, WorkScreens screens, QWidget* parent = nullptr);

    // False when the load step failed (its error was shown); the caller then drops the screen.
    bool cargado() const { return cargado_; }
    int mode() const { return mode_; }
    ButtonColumn* buttons() const { return cmdMant_; }
    QPushButton* declaraciones() const { return cmdDeclaraciones_; }
    QTabWidget* tabs() const { return tabs_; }

signals:
    // The activity or signer was saved (the main window may refresh what it shows).
    void agenteGuardado();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cmdMantClick(const QString& acc);
    void muestroAgente();
    void muestroFirmante();
    bool completo();
    bool guardo();
    // The control of a signer's field: the CUIT or the other number by the document type.
    QWidget* control(firmante::Campo campo) const;
    void aplico(int mode);
    void abroDeclaraciones();
    void tipoDocElegido();

    Session& session_;
    WorkScreens screens_;
    int mode_ = 10;
    bool cargado_ = false;
    bool controlCuit_ = false;

    QTabWidget* tabs_;
    QLabel* lblCuit_;
    QLabel* lblRazonSocial_;
    QRadioButton* optCorralones_;
    QRadioButton* optEmpresas_;
    ValidTextBox* txtNombre_;
    QComboBox* cboCaracter_;
    QComboBox* cboTipoDoc_;
    std::vector<DocumentType> tiposDoc_; // the list's items
    QLabel* lblNroDoc_;
    CuitEdit* txtDocCUIT_;
    ValidTextBox* txtNroDoc_;
    EmailEdit* txtmail_;
    QGroupBox* fraDatos_;
    QGroupBox* fraImportante_;
    QPushButton* cmdDeclaraciones_;
    ButtonColumn* cmdMant_;
};

} // namespace velda
