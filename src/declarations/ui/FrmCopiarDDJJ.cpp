/*
 * A modal dialog that copies one declaration into a new rectification of the same period and year.
 * The constructor reads the type's description and the next rectification number once, fills the
 * read-only origin and destination panels, and sets cargado_ only when both reads succeed.
 * Ejecutar drops the screen when that flag is false. "Aceptar" goes through cmdMantClick, which
 * runs chequeoDatos and then copio. copio drives the copy with a progress callback feeding the
 * status bar's bar and, on success, sets copiaExitosa_ and switches to mode 1. Closing gives
 * Accepted only after a successful copy.
 */
#include "FrmCopiarDDJJ.h"

#include "declarations/Copia.h"
#include "declarations/Declaraciones.h"
#include "forms/ui/Ayuda.h"
#include "forms/ui/ButtonColumn.h"
#include "forms/ui/Campos.h"
#include "forms/ui/Escritorio.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/Icons.h"
#include "forms/ui/MsgLib.h"
#include "shell/Session.h"
#include "store/Error.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace velda {

namespace {

// A sunken, framed label at least 110 wide, used for the origin values, which are only shown and
// never edited.
QLabel* valor(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(110);
    return l;
}

// The destination values are computed, not typed, so their entries are made read-only through
// soloLectura.
QLineEdit* campoFijo(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    soloLectura(e);
    e->setMinimumWidth(110);
    return e;
}

// Restores the pointer however the copy ends.
struct Reloj {
    Reloj() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Reloj() { QApplication::restoreOverrideCursor(); }
};

} // namespace

FrmCopiarDDJJ::FrmCopiarDDJJ(Session& session, const DeclarationKey& origen, QWidget* parent)
    : QDialog(parent), session_(session), origen_(origen)
{
    setObjectName(QStringLiteral("FrmCopiarDDJJ"));
    setWindowTitle(copia::kTitulo);
    setScreenFrame(this);
    setWindowIcon(iconoLista());
    setModal(true);
    ayuda::asigno(this, ayuda::Tema::CopiaDeclaracion);

    auto* fraOrigen = new QGroupBox(QStringLiteral("Origen"), this);
    fraOrigen->setObjectName(QStringLiteral("fraOrigen"));
    lblPeriodoOrigen_ = valor("lblPeriodoOrigen", fraOrigen);
    lblAnioOrigen_ = valor("lblAnioOrigen", fraOrigen);
    lblTipoOrigen_ = valor("lblTipoOrigen", fraOrigen);
    lblNroOrigen_ = valor("lblNroOrigen", fraOrigen);
    auto* go = new QGridLayout(fraOrigen);
    agregoCampo(go, 0, 0, QStringLiteral("Período"), lblPeriodoOrigen_);
    agregoCampo(go, 1, 0, QStringLiteral("Año"), lblAnioOrigen_);
    agregoCampo(go, 2, 0, QStringLiteral("Tipo"), lblTipoOrigen_);
    lblNroOrigenCaption_ = agregoCampo(go, 3, 0, QStringLiteral("Nº"), lblNroOrigen_);
    go->setRowStretch(4, 1);

    auto* fraDestino = new QGroupBox(QStringLiteral("Destino"), this);
    fraDestino->setObjectName(QStringLiteral("fraDestino"));
    txtPeriodo_ = campoFijo("txtPeriodo", fraDestino);
    txtAnio_ = campoFijo("txtAnio", fraDestino);
    txtTipo_ = campoFijo("txtTipo", fraDestino);
    txtNro_ = campoFijo("txtNro", fraDestino);
    auto* gd = new QGridLayout(fraDestino);
    agregoCampo(gd, 0, 0, QStringLiteral("&Período"), txtPeriodo_);
    agregoCampo(gd, 1, 0, QStringLiteral("&Año"), txtAnio_);
    agregoCampo(gd, 2, 0, QStringLiteral("&Tipo"), txtTipo_);
    agregoCampo(gd, 3, 0, QStringLiteral("Nº"), txtNro_);
    gd->setRowStretch(4, 1);

    cmdMant_ = new ButtonColumn(this);
    cmdMant_->setObjectName(QStringLiteral("cmdMant"));
    // The ACC value is the code that cmdMantClick receives and that buttonFor and trigger look the
    // button up by.
    cmdMant_->addButton(QStringLiteral("Aceptar"), QStringLiteral(";ACC=O;ENABLED=0;VISIBLE=0;"));
    cmdMant_->addButton(QStringLiteral("Cancelar"), QStringLiteral(";ACC=C;;ENABLED=0;VISIBLE=0;"));
    cmdMant_->addButton(QStringLiteral("Salir"), QStringLiteral(";ACC=S;;ENABLED=1;VISIBLE=1;"));

    staEstado_ = new QStatusBar(this);
    staEstado_->setObjectName(QStringLiteral("staEstado"));
    staEstado_->setSizeGripEnabled(false);
    barra_ = new QProgressBar(staEstado_);
    barra_->setMaximumWidth(160);
    barra_->setTextVisible(false);
    barra_->hide();
    staEstado_->addPermanentWidget(barra_);

    vbox({{hbox({{hbox({fraOrigen, fraDestino}), 1}, cmdMant_}), 1}, staEstado_}, this);

    cmdMant_->setTabChain({txtPeriodo_, txtAnio_, txtTipo_, txtNro_});
    connect(cmdMant_, &ButtonColumn::action, this, &FrmCopiarDDJJ::cmdMantClick);

    // If either read throws, the error is shown and cargado_ stays false, so Ejecutar returns
    // before exec.
    try {
        // Falls back to the type number as text when no TipoDDJJ row has that id.
        QString tipo = QString::number(origen_.tipo);
        for (const TipoDDJJ& t : leoTiposDDJJ(session_.db.sistema))
            if (t.id == origen_.tipo)
                tipo = t.descrip;
        // Computed once here; chequeoDatos and copio both reuse it, so the number shown is the one
        // checked and written.
        nroDestino_ = proximaRectificativa(session_.db.aplicacion, origen_);
        lblPeriodoOrigen_->setText(QString::number(origen_.periodo));
        lblAnioOrigen_->setText(QString::number(origen_.anio));
        lblTipoOrigen_->setText(tipo);
        lblNroOrigen_->setText(QString::number(origen_.rectif));
        // For type 1 the origin number and its caption are hidden.
        lblNroOrigenCaption_->setVisible(origen_.tipo != 1);
        lblNroOrigen_->setVisible(origen_.tipo != 1);
        txtPeriodo_->setText(QString::number(origen_.periodo));
        txtAnio_->setText(QString::number(origen_.anio));
        txtTipo_->setText(QStringLiteral("Rectificativa"));
        txtNro_->setText(QString::number(nroDestino_));
        cargado_ = true;
    } catch (const Error& e) {
        msg::showError(this, e.message());
    }
    // Runs even after a failed load, so the buttons always start in mode 0.
    aplico(0);
    resize(sizeHint().expandedTo(QSize(460, 220)));
    placeWindow(this, 2, 2);
    // Focus starts on Aceptar so that Enter copies at once, since keyPressEvent clicks the focused
    // button.
    if (QToolButton* aceptar = cmdMant_->buttonFor(QStringLiteral("O")))
        aceptar->setFocus();
}

bool FrmCopiarDDJJ::Ejecutar(Session& session, const DeclarationKey& origen, const QString& title, QWidget* parent)
{
    // Built on the stack, so the dialog is destroyed when Ejecutar returns, whether or not it was
    // shown.
    FrmCopiarDDJJ f(session, origen, parent);
    if (!f.cargado())
        return false;
    f.setWindowTitle(title);
    f.exec();
    return f.copiaExitosa();
}

void FrmCopiarDDJJ::aplico(int mode)
{
    mode_ = mode;
    applyMode(this, mode_);
}

bool FrmCopiarDDJJ::chequeoDatos()
{
    if (!checkRequired(this))
        return false;
    // Checked at each press, just before copying, so an existing target stops the copy with a
    // warning and nothing is written.
    if (existeDestino(session_.db.aplicacion, destinoCopia(origen_, nroDestino_))) {
        msg::showWarning(this, copia::kDestinoExiste);
        return false;
    }
    return true;
}

void FrmCopiarDDJJ::copio()
{
    staEstado_->show();
    staEstado_->showMessage(copia::kCopiando);
    barra_->setValue(0);
    barra_->show();
    try {
        {
            // The inner scope ends the wait cursor before the success message box; on a throw the
            // destructor restores it too.
            Reloj reloj;
            // The maximum is reset at every call with the total the copy reports. Processing
            // events without user input keeps the bar painting, while clicks and keys cannot reach
            // the dialog mid-copy. The lambda always returns true.
            copioDeclaracion(session_.db.aplicacion, origen_, nroDestino_, [this](const QString&, int hechas, int total) {
                barra_->setMaximum(total);
                barra_->setValue(hechas);
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                return true;
            });
        }
        barra_->hide();
        copiaExitosa_ = true;
        staEstado_->showMessage(QStringLiteral("Se realizó correctamente la copia de la declaración jurada"));
        aplico(1);
        msg::showInfo(this, QStringLiteral("La copia se realizó con éxito."), cmdMant_->buttonFor(QStringLiteral("S")));
    } catch (const Error& e) {
        barra_->hide();
        // Rule errors are shown as warnings, any other as errors. copiaExitosa_ stays false and
        // the mode stays 0, so "Aceptar" can be pressed again.
        if (e.kind() == err::Rule)
            msg::showWarning(this, e.message());
        else
            msg::showError(this, e.message());
    }
}

void FrmCopiarDDJJ::cmdMantClick(const QString& acc)
{
    // Both close the dialog; the result is Accepted only once a copy has been made, which is what
    // Ejecutar passes on.
    if (acc == u"C" || acc == u"S") {
        done(copiaExitosa_ ? QDialog::Accepted : QDialog::Rejected);
        return;
    }
    if (acc == u"O" && chequeoDatos())
        copio();
    // Reapplied after every action so the buttons match mode_ again, including after a failed
    // check.
    applyMode(this, mode_);
}

void FrmCopiarDDJJ::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Escape prefers Cancelar and falls back to Salir when triggering "C" reports false.
    if (e->key() == Qt::Key_Escape) {
        if (!cmdMant_->trigger(QStringLiteral("C")))
            cmdMant_->trigger(QStringLiteral("S"));
        return;
    }
    if (enter) {
        // Enter presses the button that has the focus, else the screen's main one.
        if (auto* b = qobject_cast<QToolButton*>(focusWidget()); b && b->isVisible() && b->isEnabled())
            b->click();
        else if (!cmdMant_->trigger(QStringLiteral("O")))
            cmdMant_->trigger(QStringLiteral("S"));
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace velda
