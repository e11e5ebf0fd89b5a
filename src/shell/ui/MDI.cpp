/*
 * Builds and runs the main window: a painted central area that frames the one agent screen, the
 * Archivo, Ver and Ayuda menus, and a status bar whose hour and date a one-second timer refreshes.
 * Every way of closing passes through closeEvent into cierroSistema, which the cerrado_ flag lets
 * run once: it decides on a backup, shows the closing banner that is handed the backup and
 * compaction, then emits sistemaCerrado. Restoring a backup drops the agent screen and the
 * connections, restores, runs the start-up routine again and rebuilds the screen.
 */
#include "MDI.h"

#include "FrmAcercaDe.h"
#include "FrmCerrando.h"
#include "FrmRespaldo.h"
#include "FrmRestauracion.h"
#include "Icono.h"
#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/ui/Ayuda.h"
#include "forms/ui/MsgLib.h"
#include "shell/ConfigWin.h"
#include "shell/MsgIni.h"
#include "shell/Session.h"
#include "shell/Startup.h"
#include "store/Respaldo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace velda {

namespace {

// The central area: the window's colour, its one child placed as the data screens are
// (centred across, a third of the free height from the top).
class FondoMDI : public QWidget {
public:
    explicit FondoMDI(QMainWindow* owner) : QWidget(owner), owner_(owner)
    {
        setObjectName(QStringLiteral("fondoMDI"));
        // Mouse tracking makes mouseMoveEvent fire on every pointer move over the background, not
        // only while a button is held, so the status message clears as soon as the pointer leaves
        // a screen.
        setMouseTracking(true);
    }
    // The child screen sits in a frame with its own caption bar, as a child
    // window of the main window shows its title.
    void setHijo(QWidget* w)
    {
        // Holds one screen at a time: abroPantallaAgente calls this only while no screen is open,
        // and quitoHijo clears both pointers.
        hijo_ = w;
        marco_ = new QFrame(this);
        marco_->setObjectName(QStringLiteral("marcoHijo"));
        marco_->setFrameShape(QFrame::WinPanel);
        marco_->setFrameShadow(QFrame::Raised);
        marco_->setAutoFillBackground(true);
        auto* titulo = new QLabel(w->windowTitle(), marco_);
        titulo->setObjectName(QStringLiteral("tituloHijo"));
        titulo->setContentsMargins(6, 3, 6, 3);
        titulo->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; "
                                             "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0a246a, stop:1 #a6caf0); }"));
        connect(w, &QWidget::windowTitleChanged, titulo, &QLabel::setText);
        auto* capa = new QVBoxLayout(marco_);
        capa->setContentsMargins(2, 2, 2, 2);
        capa->setSpacing(0);
        capa->addWidget(titulo);
        // Adding the screen to the frame's layout makes the frame its parent, so deleting the
        // frame in quitoHijo also deletes the screen.
        capa->addWidget(w);
        marco_->show();
        ubico();
    }

    // The child screen goes with its frame.
    void quitoHijo()
    {
        delete marco_;
        marco_ = nullptr;
        hijo_ = nullptr;
    }

protected:
    // Painted rather than set in the palette, so the child screen keeps its own colours.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colorFondo()); }
    void resizeEvent(QResizeEvent*) override { ubico(); }
    void mouseMoveEvent(QMouseEvent*) override { owner_->statusBar()->clearMessage(); }

private:
    void ubico()
    {
        if (!marco_)
            return;
        // The frame's wanted size, never under its minimum and never over the area: a 900x700 hint
        // in an 800x600 area gives 800x600.
        const QSize s = marco_->sizeHint().expandedTo(marco_->minimumSize()).boundedTo(size());
        marco_->resize(s);
        QPoint p = centroVentana(rect(), s, 2, 3);
        // Clamped at 0 so a computed position above or left of the area never hides the caption
        // bar.
        marco_->move(std::max(0, p.x()), std::max(0, p.y()));
    }
    QMainWindow* owner_;
    QWidget* hijo_ = nullptr;
    QFrame* marco_ = nullptr;
};

QLabel* panel(const QString& texto, const QString& tip, QWidget* parent)
{
    auto* l = new QLabel(texto, parent);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    // The clock panels start empty, so their width is measured on a date-shaped placeholder
    // instead.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(texto.isEmpty() ? QStringLiteral("00/00/0000") : texto) + 16);
    l->setToolTip(tip);
    return l;
}

} // namespace

MDI::MDI(Session& session, FabricaPantallaAgente fabrica, QWidget* parent)
    : QMainWindow(parent), session_(session), fabrica_(std::move(fabrica))
{
    setObjectName(QStringLiteral("MDI"));
    setWindowTitle(kMainCaption);
    setWindowIcon(iconoAplicacion());
    // The central widget must stay a FondoMDI: abroPantallaAgente and quitoPantallaAgente cast it
    // back without a check.
    setCentralWidget(new FondoMDI(this));
    ayuda::asigno(this, ayuda::Tema::Contenido);
    creoMenus();
    creoBarraEstado();
}

MDI::~MDI() = default;

void MDI::creoMenus()
{
    QMenu* archivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
    mnuBienvenida_ = archivo->addAction(QStringLiteral("Pantalla de &bienvenida"));
    // Checkable: a click flips the mark before cambioBienvenida receives the new state.
    mnuBienvenida_->setCheckable(true);
    connect(mnuBienvenida_, &QAction::triggered, this, &MDI::cambioBienvenida);
    archivo->addSeparator();
    mnuRespaldar_ = archivo->addAction(QStringLiteral("&Respaldar datos..."));
    connect(mnuRespaldar_, &QAction::triggered, this, &MDI::respaldoDatos);
    mnuRestaurar_ = archivo->addAction(QStringLiteral("Res&taurar respaldo..."));
    connect(mnuRestaurar_, &QAction::triggered, this, &MDI::restauroRespaldo);
    archivo->addSeparator();
    mnuSalir_ = archivo->addAction(QStringLiteral("&Salir"));
    mnuSalir_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Salir closes the window, so it takes the same closing path as the window's own close button.
    connect(mnuSalir_, &QAction::triggered, this, &QWidget::close);

    QMenu* ver = menuBar()->addMenu(QStringLiteral("&Ver"));
    mnuCalculadora_ = ver->addAction(QStringLiteral("Calcula&dora"));
    connect(mnuCalculadora_, &QAction::triggered, this, &MDI::calculadora);

    QMenu* ayuda = menuBar()->addMenu(QStringLiteral("Ay&uda"));
    mnuContenido_ = ayuda->addAction(QStringLiteral("&Contenido"));
    connect(mnuContenido_, &QAction::triggered, this, &MDI::contenido);
    mnuAcercaDe_ = ayuda->addAction(QStringLiteral("Acerca &de..."));
    connect(mnuAcercaDe_, &QAction::triggered, this, &MDI::acercaDe);
}

void MDI::creoBarraEstado()
{
    QStatusBar* barra = statusBar();
    barra->addPermanentWidget(panel(QStringLiteral("INS"), QStringLiteral("Modo de inserción"), barra));
    lblHora_ = panel(QString(), QStringLiteral("Hora actual"), barra);
    lblHora_->setObjectName(QStringLiteral("lblHora"));
    barra->addPermanentWidget(lblHora_);
    lblFecha_ = panel(QString(), QStringLiteral("Fecha de hoy"), barra);
    lblFecha_->setObjectName(QStringLiteral("lblFecha"));
    barra->addPermanentWidget(lblFecha_);
    // Filled once before the timer starts, so the panels are not blank during the first second.
    actualizoReloj();
    auto* reloj = new QTimer(this);
    connect(reloj, &QTimer::timeout, this, &MDI::actualizoReloj);
    // Ticks each second; with only hours and minutes shown, a new minute appears at most a second
    // late.
    reloj->start(1000);
}

void MDI::actualizoReloj()
{
    const QDateTime ahora = QDateTime::currentDateTime();
    lblHora_->setText(ahora.time().toString(QStringLiteral("HH:mm")));
    lblFecha_->setText(formatFecha(ahora.date()));
}

void MDI::pongoTitulo()
{
    setWindowTitle(kMainCaption + QStringLiteral(" - ") + session_.agent.razonSocial);
}

// Any Error while reading the welcome setting leaves the mark off instead of being reported.
void MDI::cargoMenuBienvenida()
{
    bool activo = false;
    try {
        activo = leoBienvenida(session_.db.sistema);
    } catch (const Error&) {
        activo = false; // the lookup's default
    }
    mnuBienvenida_->setChecked(activo);
}

void MDI::abroPantallaAgente()
{
    // At most one agent screen, and none at all without a factory.
    if (pantallaAgente_ || !fabrica_)
        return;
    auto* fondo = static_cast<FondoMDI*>(centralWidget());
    // The factory may return null: then nothing is framed and pantallaAgente_ stays null, so a
    // later call tries again.
    pantallaAgente_ = fabrica_(fondo, session_);
    if (pantallaAgente_)
        fondo->setHijo(pantallaAgente_);
}

void MDI::cambioBienvenida(bool activo)
{
    // The mark is already inverted; when the write fails it stays so.
    try {
        grabaBienvenida(session_.db.sistema, activo);
    } catch (const Error& e) {
        msg::showError(this, e.message());
    }
}

void MDI::calculadora()
{
    const QString calc = session_.settings.calculator();
    QString programa;
    QStringList args;
    // A setting that names an existing file runs as it is, spaces included; otherwise it is split
    // as a command line, so "calc -x" runs "calc" with the argument "-x".
    if (QFileInfo(calc).isFile()) {
        programa = calc;
    } else {
        args = QProcess::splitCommand(calc);
        if (!args.isEmpty())
            programa = args.takeFirst();
    }
    // An empty setting and a program that fails to start end in the same message; a started
    // calculator is detached and lives on after this program.
    if (programa.isEmpty() || !QProcess::startDetached(programa, args))
        msg::showError(this, kSinCalculadora);
}

void MDI::contenido()
{
    ayuda::abro(ayuda::Tema::Contenido);
}

void MDI::acercaDe()
{
    FrmAcercaDe acerca(false, this);
    acerca.exec();
}

void MDI::closeEvent(QCloseEvent* e)
{
    // Salir, the window's button and cierroSinPreguntas all end here; cierroSistema returns at
    // once on any call after the first.
    cierroSistema();
    e->accept(); // closing is never refused
}

void MDI::cierroSinPreguntas()
{
    // Read by respaldoAlCerrar, which then never asks its question.
    sinPreguntas_ = true;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The closing banner is the closing itself: it goes once the files are compacted.
        if (w == this || !w->isVisible() || qobject_cast<FrmCerrando*>(w))
            continue;
        // done() hides a screen without its own closing, which may ask or refuse.
        if (auto* d = qobject_cast<QDialog*>(w))
            d->done(QDialog::Rejected);
        else
            w->hide();
    }
    // Already closing (a question of the closing was just put away): the closing ends the program.
    if (cerrado_)
        return;
    // The screens' loops end once control returns to them; until then they may still use the databases.
    if (QThread::currentThread()->loopLevel() > 1 || QApplication::activeModalWidget()) {
        // Retried every 20 ms while a nested event loop (any level above the main one) or a modal
        // widget remains; the dialogs just rejected end their loops once control returns to them.
        QTimer::singleShot(20, this, &MDI::cierroSinPreguntas);
        return;
    }
    close();
}

bool MDI::respaldoAlCerrar()
{
    const PreferenciasRespaldo p = session_.settings.respaldo();
    switch (p.alCerrar) {
    case RespaldoAlCerrar::Siempre:
        // Taken even when closing without questions, but only while the application database is
        // open.
        return session_.db.aplicacion.isOpen();
    case RespaldoAlCerrar::Preguntar:
        // The checks stop at the first false one, so the question comes last: only when nobody
        // closes unattended, the database is open and the folder holds no backup dated today.
        return !sinPreguntas_ && session_.db.aplicacion.isOpen() && !hayRespaldoDelDia(p.carpeta, QDate::currentDate()) &&
               msg::confirm(this,
                            QStringLiteral("Hoy no se respaldaron los datos. ¿Desea respaldarlos antes de salir?\r\nEl respaldo se guarda "
                                           "en %1.")
                                .arg(QDir::toNativeSeparators(p.carpeta)),
                            QStringLiteral("Respaldar datos"), true);
    case RespaldoAlCerrar::Nunca:
        break;
    }
    return false;
}

void MDI::cierroSistema()
{
    if (cerrado_)
        return;
    // Set before anything else, so a close arriving while the banner shows returns at once.
    cerrado_ = true;
    // Decided before the banner appears, so any question is asked first.
    const bool respaldo = respaldoAlCerrar();
    // The banner runs modally with the backup and compaction handed to it as a callable;
    // sistemaCerrado is emitted only after exec returns.
    FrmCerrando banner([this, respaldo] { compacto(respaldo); }, this);
    banner.exec();
    emit sistemaCerrado();
}

void MDI::compacto(bool respaldo)
{
    QStringList fallos;
    // Restored below before any message is shown, since each Error thrown here is caught and
    // recorded.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const QString clave = session_.settings.databasePassword();
        // A failed backup is recorded but does not stop the compaction.
        if (respaldo) {
            const PreferenciasRespaldo p = session_.settings.respaldo();
            try {
                velda::respaldo(session_.db.aplicacion, p.carpeta, p.conservar, clave);
            } catch (const Error& e) {
                fallos << QStringLiteral("No se pudo respaldar los datos: ") + e.message();
            }
        }
        cierroYCompacto(session_.db, session_.paths, clave);
    } catch (const Error& e) {
        // An Error from the compaction, or from reading the password, closes all three connections
        // here and marks the files as not compacted.
        session_.db.aplicacion.close();
        session_.db.sistema.close();
        session_.db.contribuyentes.close();
        compactado_ = false;
        fallos << e.message();
    }
    QApplication::restoreOverrideCursor();
    for (const QString& fallo : fallos) {
        // The compaction-failed message is shown plain; any other is shown as an error.
        if (fallo == msg::kCompactFailed)
            msg::plain(this, fallo);
        else
            msg::showError(this, fallo);
    }
}

void MDI::respaldoDatos()
{
    FrmRespaldo dlg(session_, this);
    dlg.exec();
}

void MDI::quitoPantallaAgente()
{
    if (!pantallaAgente_)
        return;
    // Deleting the frame deletes the screen inside it; the pointer is cleared so
    // abroPantallaAgente can build a fresh one.
    static_cast<FondoMDI*>(centralWidget())->quitoHijo();
    pantallaAgente_ = nullptr;
}

void MDI::restauroRespaldo()
{
    // Accepted only for a backup the dialog found sound and the user confirmed.
    FrmRestauracion dlg(session_.settings, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The data's file is replaced: the screen that shows it and the connections that hold it go first.
    quitoPantallaAgente();
    // No declaration stays selected, since the data it named may be replaced.
    session_.current = DeclarationKey{};
    session_.db.aplicacion.close();
    session_.db.sistema.close();
    session_.db.contribuyentes.close();
    QString hecho, fallo;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString clave = session_.settings.databasePassword();
    try {
        // Exactly one of hecho and fallo ends up set: the restore's message on success, the
        // Error's text on failure.
        hecho = mensajeRestaurado(restauro(session_.paths, session_.db.enUso, dlg.archivo(), clave));
    } catch (const Error& e) {
        fallo = e.message();
    }
    // Opened again whatever happened: the restored data, or the data as it was.
    try {
        // The start-up routine runs again on the session's paths, databases and agent.
        runStartup(session_.agent.lineaComando, session_.paths, clave, session_.db, session_.agent);
    } catch (const Error& e) {
        QApplication::restoreOverrideCursor();
        // Both outcomes are reported together: a failed restore followed by a failed reopen shows
        // the restore's error, a blank line, then the reopen's error.
        msg::showError(this, (fallo.isEmpty() ? hecho : fallo) + QStringLiteral("\r\n\r\n") + e.message());
        // Without open databases the window cannot go on, so it closes through the usual closing
        // path.
        close();
        return;
    }
    QApplication::restoreOverrideCursor();
    // The title and the agent screen are rebuilt after the start-up routine has run again.
    pongoTitulo();
    abroPantallaAgente();
    if (fallo.isEmpty())
        msg::showInfo(this, hecho);
    else
        msg::showError(this, fallo);
}

} // namespace velda
