/*
 * The presentation dialog for the session's current declaration. The constructor builds the
 * fields, all read-only but the due date, and loads them with cargo. The first showEvent schedules
 * reviso, which checks the declaration and shows its summary. "Generar" runs genero, which checks
 * the date and approves the declaration. On Rechazada it shows FrmRevision and goes on only when
 * the agent accepts rounding. It then asks for a destination, generates and reloads the screen.
 * destino_ and muestroRevision_ hold the default questions and can be replaced through their
 * setters.
 */
#include "FrmLiqDDJJ.h"

#include "FrmRevision.h"
#include "FrmRutaXml.h"

#include "forms/Formats.h"
#include "forms/ui/Ayuda.h"
#include "forms/ui/ButtonColumn.h"
#include "forms/ui/Campos.h"
#include "forms/ui/Entries.h"
#include "forms/ui/Escritorio.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/MsgLib.h"
#include "forms/ui/TrabajoLargo.h"
#include "generation/Presentacion.h"
#include "shell/Session.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velda {

namespace {
constexpr int kModo = 1;

// Read-only and out of the tab order, so focus only lands on the due date and the buttons.
QLineEdit* campoFijo(QWidget* parent, const QString& nombre)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nombre);
    soloLectura(e);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

bool destinoPorDefecto(QWidget* parent, Session& s, const QString& prefijo, QString& ruta, bool& sobreescribir)
{
    return FrmRutaXml::pregunto(parent, s.settings, prefijo, ruta, sobreescribir);
}
} // namespace

FrmLiqDDJJ::FrmLiqDDJJ(QWidget* parent, Session& session, const QString& title) : QDialog(parent), s_(session)
{
    setObjectName(QStringLiteral("FrmLiqDDJJ"));
    setWindowTitle(title);
    ayuda::asigno(this, ayuda::Tema::Presentacion);
    setScreenFrame(this);
    // The default destination question. The lambda reaches the session through s_, so the dialog
    // must not outlive it.
    destino_ = [this](QWidget* p, const QString& prefijo, QString& ruta, bool& sobre) {
        return destinoPorDefecto(p, s_, prefijo, ruta, sobre);
    };
    // The default display: FrmRevision run modally, true only when it is accepted.
    muestroRevision_ = [](FrmRevision& dlg) { return dlg.exec() == QDialog::Accepted; };

    auto* fra = new QGroupBox(QStringLiteral(" Generación "), this);
    txtAnio_ = campoFijo(fra, QStringLiteral("txtAnio"));
    txtPeriodo_ = campoFijo(fra, QStringLiteral("txtPeriodo"));
    txtTipoDDJJ_ = campoFijo(fra, QStringLiteral("txtTipoDDJJ"));
    txtRectif_ = campoFijo(fra, QStringLiteral("txtRectif"));
    txtFechaGene_ = campoFijo(fra, QStringLiteral("txtFechaGene"));
    txtFechaVence_ = new DateEdit(fra);
    txtFechaVence_->setObjectName(QStringLiteral("txtFechaVence"));
    setTag(txtFechaVence_, QStringLiteral(";ENABLED=1;REQ=SI;"));
    lblVenceSist_ = new QLabel(fra);
    lblVenceSist_->setObjectName(QStringLiteral("lblVenceSist"));
    lblVenceSist_->setToolTip(QStringLiteral("Valor mínimo por defecto"));
    cmdRest_ = toolButton(fra, QStringLiteral("<"), QStringLiteral("Reestablecer el valor por defecto"));
    cmdRest_->setObjectName(QStringLiteral("cmdRest"));
    setTag(cmdRest_, QStringLiteral(";ENABLED=1;"));

    lblRectif_ = etiqueta(QStringLiteral("Nro:"), txtRectif_, fra);
    auto* g = new QGridLayout(fra);
    agregoCampo(g, 0, 0, QStringLiteral("Año:"), txtAnio_);
    agregoCampo(g, 0, 2, QStringLiteral("Período:"), txtPeriodo_);
    agregoCampo(g, 1, 0, QStringLiteral("Tipo de DDJJ:"), txtTipoDDJJ_);
    g->addWidget(lblRectif_, 1, 2);
    g->addWidget(txtRectif_, 1, 3);
    agregoCampo(g, 2, 0, QStringLiteral("Fecha de Generación:"), txtFechaGene_);
    agregoCampo(g, 3, 0, QStringLiteral("Fecha de Vencimiento:"), txtFechaVence_);
    g->addWidget(lblVenceSist_, 3, 2);
    g->addWidget(cmdRest_, 3, 3);
    lblResumen_ = new QLabel(fra);
    lblResumen_->setObjectName(QStringLiteral("lblResumen"));
    lblResumen_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblResumen_->setToolTip(QStringLiteral("Compare el total con sus comprobantes antes de presentar"));
    ayuda::asigno(lblResumen_, ayuda::Tema::RevisarExportar);
    g->addWidget(lblResumen_, 4, 0, 1, 4);

    cmdMant_ = new ButtonColumn(this);
    cmdMant_->addButton(QStringLiteral("Generar"), QStringLiteral(";ACC=G;ENABLED=1;VISIBLE=1;"),
                        QStringLiteral("Generar Declaración Jurada"));
    cmdMant_->addButton(QStringLiteral("Imp"), QStringLiteral(";ACC=F;ENABLED=1;VISIBLE=;"));
    cmdMant_->addButton(QStringLiteral("Salir"), QStringLiteral(";ACC=S;ENABLED=1;VISIBLE=1;"));

    barra_ = new QProgressBar(this);
    barra_->setObjectName(QStringLiteral("prgBarra"));
    // Its place is kept while hidden: showing it must not resize the screen,
    // which would leave the rows spread apart once it hides again.
    QSizePolicy sp = barra_->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    barra_->setSizePolicy(sp);
    barra_->hide();

    // SetFixedSize sizes the screen to its contents, which the progress bar's kept place relies
    // on.
    vbox({hbox({{fra, 1}, cmdMant_}), barra_}, this)->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdMant_, &ButtonColumn::action, this, &FrmLiqDDJJ::accion);
    connect(cmdRest_, &QToolButton::clicked, this, [this] {
        // Restores the system due date by copying the label's formatted text into the field.
        txtFechaVence_->setText(lblVenceSist_->text());
        focusControl(txtFechaVence_);
    });
    setTabOrder(txtFechaVence_, cmdRest_);

    // cargo runs before applyMode, so the mode is applied to loaded fields.
    cargo();
    applyMode(this, kModo);
}

void FrmLiqDDJJ::cargo()
{
    const DatosPresentacion d = cargoPresentacion(s_.db.aplicacion, s_.current);
    txtAnio_->setText(QString::number(d.anio));
    txtPeriodo_->setText(QString::number(d.periodo));
    txtTipoDDJJ_->setText(d.tipoTexto);
    const bool rect = d.rectif != 0;
    txtRectif_->setText(QString::number(d.rectif));
    // The rectification number and its label appear only when it is not 0; an original declaration
    // hides both.
    txtRectif_->setVisible(rect);
    lblRectif_->setVisible(rect);
    lblVenceSist_->setText(formatFecha(d.vencimientoSistema));
    // Without a valid system due date, both its label and the restore button are hidden.
    lblVenceSist_->setVisible(d.vencimientoSistema.isValid());
    cmdRest_->setVisible(d.vencimientoSistema.isValid());
    txtFechaGene_->setText(formatFecha(d.fechaGeneracion));
    // Cleared when there is no valid due date, so genero stops at its date check until one is
    // entered.
    if (d.vencimiento.isValid())
        txtFechaVence_->setDate(d.vencimiento);
    else
        txtFechaVence_->clear();
}

void FrmLiqDDJJ::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Once the screen is up, so that its progress bar can be seen.
    if (!revisada_) {
        revisada_ = true;
        // A zero-delay timer runs the check once the show event is done, after the dialog can be
        // painted.
        QTimer::singleShot(0, this, [this] { reviso(); });
    }
}

void FrmLiqDDJJ::reviso()
{
    try {
        // The progress bar is tied to the trabajo object and is released when it leaves this
        // scope.
        TrabajoLargo trabajo(barra_);
        muestroResumen(revision::revisoDeclaracion(s_.db.aplicacion, s_.db.sistema, s_.current, trabajo.progreso()));
    } catch (const Error& e) {
        // The previous summary is cleared so it does not stand for a declaration that could not be
        // read.
        lblResumen_->clear();
        msg::showError(this, e.message());
    }
}

void FrmLiqDDJJ::muestroResumen(const revision::Revision& r)
{
    lblResumen_->setText(r.resumen.texto());
    // Red text marks a summary whose check was not clean.
    lblResumen_->setStyleSheet(r.limpia() ? QString() : QStringLiteral("color: #b00000;"));
}

void FrmLiqDDJJ::accion(const QString& acc)
{
    if (acc == u"S")
        reject();
    else if (acc == u"G")
        genero();
    // F: the printout of this screen does nothing.
}

void FrmLiqDDJJ::genero()
{
    // An invalid or empty date stops generation before any check is run.
    const QDate vence = txtFechaVence_->date();
    if (!vence.isValid()) {
        msg::showInfo(this, presentacion::kFechaInvalida, txtFechaVence_);
        return;
    }
    std::optional<revision::Aprobada> aprobada;
    try {
        TrabajoLargo trabajo(barra_);
        aprobada = revision::apruebo(s_.db.aplicacion, s_.db.sistema, s_.current, false, trabajo.progreso());
    } catch (const revision::Rechazada& e) {
        muestroResumen(e.revision());
        FrmRevision dlg(e.revision(), s_.settings, this);
        // It goes on only when the dialog returns true and every problem is a rounding. Otherwise
        // it returns, with the summary already updated.
        if (!muestroRevision_(dlg) || !e.revision().soloRedondeos())
            return;
        // The approval with the amounts rounded, taken from the rejection itself.
        aprobada = e.redondeando();
    } catch (const Error& e) {
        lblResumen_->clear();
        msg::showError(this, e.message());
        return;
    }
    QString archivo;
    try {
        // The data is read again from the database, and the file prefix is built from its year,
        // period, type and rectification.
        const DatosPresentacion d = cargoPresentacion(s_.db.aplicacion, s_.current);
        const QString prefijo = prefijoPresentacion(s_.agent.cuit, d.anio, d.periodo, d.tipoTexto, d.rectif);
        OpcionesGeneracion op;
        // Cancelling the destination question ends here, before anything is generated.
        if (!destino_(this, prefijo, op.destino, op.sobreescribir))
            return;
        op.vencimiento = vence;
        op.programaZip = s_.settings.zipProgram();
        TrabajoLargo trabajo(barra_);
        op.progreso = trabajo.progreso();
        const ResultadoGeneracion r = generarPresentacion(s_.db.aplicacion, s_.agent, *aprobada, op);
        archivo = r.archivo;
        for (const QString& a : r.avisos)
            msg::showWarning(this, a);
    } catch (const Error& e) {
        msg::showError(this, e.message());
        // The fields and mode are reloaded after a failure too, so that the screen shows what is
        // stored.
        cargo();
        applyMode(this, kModo);
        return;
    }
    cargo();
    applyMode(this, kModo);
    // Reached only after a successful generation; it offers to open the folder of the generated
    // file.
    ofrezcoAbrirCarpeta(this, presentacion::kGenerada, archivo);
}

void FrmLiqDDJJ::Ejecutar(QWidget* parent, Session& session, const QString& title)
{
    try {
        // A failing name check, like any Error while building or running the screen, is shown over
        // the parent and no screen opens.
        verificoRazonSocial(session.agent.razonSocial);
        FrmLiqDDJJ f(parent, session, title);
        f.exec();
    } catch (const Error& e) {
        msg::showError(parent, e.message());
    }
}

} // namespace velda
