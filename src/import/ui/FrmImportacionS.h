/*
 * Declares the import dialog: a QDialog that owns an importer, keeps the session it was opened on,
 * moves through the steps named by Estado, and builds its widgets into the pointer fields below.
 * The two std::function members let code supply the file to read and the log's destination instead
 * of a chooser. estado() and importador() let callers inspect where the dialog stands and what the
 * importer holds.
 */
#pragma once

#include "import/Importacion.h"

#include <QDialog>

#include <functional>
#include <memory>

// Forward declarations are enough because the class holds these widgets only through pointers.
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QToolButton;

namespace velda {
struct Session;
}

namespace velda::importacion::ui {

// The import wizard of the current declaration: layout, file kind, positions,
// reading with its log, the staged records, and the commit after the user accepts.
class FrmImportacionS : public QDialog {
    Q_OBJECT
public:
    enum class Estado { Inicial, Posiciones, Lectura, Resultados, Visor, Confirmacion };

    // The session is stored by reference, so it must outlive the dialog.
    FrmImportacionS(QWidget* parent, Session& s, int idTipoReg);
    ~FrmImportacionS() override;

    // Shows the screen modally for the record type (1 yards, 2 works).
    static void Ejecutar(QWidget* parent, Session& s, int idTipoReg);

    // Where the file and the saved log come from; tests replace the dialogs.
    std::function<QString()> eligoArchivo;
    std::function<QString()> eligoDestinoLog;

    Estado estado() const { return estado_; }
    // Dereferences imp_ without a check, so it may only be called while an importer is held.
    Importador& importador() { return *imp_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // QDialog sends Escape and the window's close through reject(), so overriding it catches both.
    void reject() override;

private:
    class Progreso;
    void armo();
    void inicial();
    void cargoGrilla();
    void muestro(Estado e);
    void seleccionoArchivo();
    void leo(const QString& ruta);
    void configuroPosiciones();
    void aceptoLado();
    void cancelarLado();
    void aceptoResultados();
    void verDatos();
    void muestroRegistro(qint64 pos);
    void guardoResultados();
    void salgo();
    void imprimo(const QString& reporte, bool conGrupo);
    void muestroAyuda(bool visible);
    void muestroLog();

    Session& s_;
    // Owned by the dialog and destroyed with it.
    std::unique_ptr<Importador> imp_;
    Estado estado_ = Estado::Inicial;
    bool cancelar_ = false;
    // The record the viewer shows, in the same units muestroRegistro takes; starts at 0.
    qint64 posVisor_ = 0;

    // None of the widget pointers has an initialiser, so each must be assigned before its first
    // use.
    QGroupBox* fraTipo_;
    QComboBox* cboTipoArchivo_;
    QComboBox* cboDelimitador_;
    QLabel* lblDelimitador_;
    QToolButton* cmdAyuda_;
    QPushButton* cmdConfigurar_;
    QGroupBox* fraFormato_;
    QTableWidget* grdDiseno_;
    QLabel* txtObs_;
    QTableWidget* grdRegistro_;
    QPushButton* cmdAnterior_;
    QPushButton* cmdSiguiente_;
    QPushButton* cmdArchivo_;
    QGroupBox* fraResultado_;
    QPlainTextEdit* txtLog_;
    QPushButton* cmdGuardar_;
    QPushButton* cmdVerDatos_;
    QPushButton* cmdAceptarRes_;
    QPushButton* cmdImpTablas_;
    QPushButton* cmdImpEstructura_;
    QPushButton* cmdCPostales_;
    QPushButton* cmdAceptar_;
    QPushButton* cmdCancelar_;
    QPushButton* cmdSalir_;
    QLabel* lblRequeridos_;
    QLabel* lblNotaDelim_;
    QLabel* lblEstado_;
    QProgressBar* barra_;
    QStatusBar* status_;
    QLabel* panelAyuda_;
};

} // namespace velda::importacion::ui
