/*
 * Connects F1 and the program's screens to one help window that shows the HTML user guide at a
 * topic's anchor. asigno stores a topic as a widget property and installs an application-wide key
 * filter once. On F1, temaDe walks up from the focused widget to the nearest topic, and abro shows
 * it. A single VentanaAyuda is kept through a guarded pointer and reparented by adopto to the
 * modal screen on top, so that screen does not block it; its own filter on that owner hands it on
 * when the owner hides.
 */
#include "Ayuda.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace velda::ayuda {

namespace {

// Dynamic property name that holds the topic, as an int, on each widget that has one.
constexpr const char* kPropiedad = "temaAyuda";

struct Entrada {
    Tema tema;
    const char* ancla;
};

// The one table from topics to the guide's anchors, in the guide's order.
constexpr Entrada kTabla[] = {
    {Tema::Contenido, "contenido"},
    {Tema::Inicio, "inicio"},
    {Tema::DatosAgente, "datos-agente"},
    {Tema::Firmante, "firmante"},
    {Tema::ListaDeclaraciones, "declaraciones"},
    {Tema::EliminarDeclaracion, "eliminar-declaracion"},
    {Tema::EliminarDatos, "eliminar-datos"},
    {Tema::CopiaDeclaracion, "copia"},
    {Tema::Corralones, "corralones"},
    {Tema::Obras, "obras"},
    {Tema::Domicilio, "domicilio"},
    {Tema::CodigosPostales, "codigos-postales"},
    {Tema::ImportacionCorralones, "importacion"},
    {Tema::ImportacionObras, "importacion"},
    {Tema::RevisarExportar, "revisar-exportar"},
    {Tema::Presentacion, "presentacion"},
    {Tema::Destino, "destino"},
    {Tema::Multas, "multas"},
    {Tema::PresentacionMulta, "presentacion-multa"},
    {Tema::VistaPrevia, "reportes"},
    {Tema::Respaldo, "respaldo"},
};

QString& carpetaAplicacion()
{
    static QString c;
    return c;
}

QPointer<VentanaAyuda>& unica()
{
    // QPointer turns null when the window is deleted, so abro then builds a new one.
    static QPointer<VentanaAyuda> v;
    return v;
}

// F1 anywhere in the program, seen before the widget that has the focus.
class TeclaF1 : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Only F1 without modifiers, on a widget, is taken; returning true consumes the key once
        // the guide opens, and anything else passes on to its target.
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1 ||
            static_cast<QKeyEvent*>(e)->modifiers() != Qt::NoModifier || !o->isWidgetType())
            return false;
        const std::optional<Tema> tema = temaDe(static_cast<QWidget*>(o));
        if (!tema)
            return false;
        abro(*tema);
        return true;
    }
};

void instaloTecla()
{
    static bool instalada = false;
    // Runs only once; before the QApplication exists there is nothing to install on, and a later
    // call tries again.
    if (instalada || !qApp)
        return;
    instalada = true;
    qApp->installEventFilter(new TeclaF1(qApp));
    // A window left open at the end goes with the program.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete unica().data(); });
}

// The window belongs to the modal screen on top, so that screen does not block
// it; without one, to the active window.
QWidget* duenioActual()
{
    // The help window itself is never chosen as owner, since it would then be reparented to
    // itself.
    if (QWidget* m = QApplication::activeModalWidget(); m && !qobject_cast<VentanaAyuda*>(m))
        return m;
    QWidget* a = QApplication::activeWindow();
    return a && !qobject_cast<VentanaAyuda*>(a) ? a : nullptr;
}

void adopto(VentanaAyuda* v, QWidget* duenio)
{
    if (v->parentWidget() == duenio)
        return;
    // setParent hides the widget, so its visibility and geometry are saved first and restored
    // afterwards.
    const bool visible = v->isVisible();
    const QRect lugar = v->geometry();
    // The window watches its owner's Hide events, so the filter moves with it to the new owner.
    if (QWidget* anterior = v->parentWidget())
        anterior->removeEventFilter(v);
    v->setParent(duenio, v->windowFlags());
    if (duenio)
        duenio->installEventFilter(v);
    if (visible) {
        v->setGeometry(lugar);
        v->show();
    }
}

} // namespace

const std::vector<Tema>& temas()
{
    static const std::vector<Tema> t = [] {
        std::vector<Tema> v;
        for (const Entrada& e : kTabla)
            v.push_back(e.tema);
        return v;
    }();
    return t;
}

QString ancla(Tema tema)
{
    for (const Entrada& e : kTabla)
        if (e.tema == tema)
            return QString::fromLatin1(e.ancla);
    // A topic missing from the table opens the contents.
    return QStringLiteral("contenido");
}

void asigno(QWidget* w, Tema tema)
{
    instaloTecla();
    w->setProperty(kPropiedad, int(tema));
}

std::optional<Tema> temaDe(const QWidget* w)
{
    // Walks from the widget up through its parents; the first widget carrying the property wins,
    // so an inner widget's topic overrides its window's.
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(kPropiedad);
        if (v.isValid())
            return Tema(v.toInt());
    }
    return std::nullopt;
}

void fijoCarpetaAplicacion(const QString& appDir)
{
    carpetaAplicacion() = appDir;
}

QString archivoGuia()
{
    const QString nombre = QStringLiteral("help/ayuda.html");
    const QDir exe(QCoreApplication::applicationDirPath());
    // Candidates in priority order: next to the executable, the application folder if set, the
    // installed share path, then the source data path; the first that exists wins.
    QStringList candidatos = {exe.filePath(nombre)};
    if (!carpetaAplicacion().isEmpty())
        candidatos << QDir(carpetaAplicacion()).filePath(nombre);
    candidatos << exe.filePath(QStringLiteral("../share/velda/") + nombre) << exe.filePath(QStringLiteral("../../data/") + nombre);
    for (const QString& c : candidatos)
        if (QFileInfo::exists(c))
            return QFileInfo(c).absoluteFilePath();
    return {};
}

void abro(Tema tema)
{
    instaloTecla();
    QWidget* duenio = duenioActual();
    QPointer<VentanaAyuda>& v = unica();
    // A new window watches its owner's Hide events from the start; an existing one is moved to the
    // current owner instead.
    if (!v) {
        v = new VentanaAyuda(duenio);
        if (duenio)
            duenio->installEventFilter(v);
    } else {
        adopto(v, duenio);
    }
    v->muestro(tema);
    v->show();
    v->raise();
    v->activateWindow();
}

VentanaAyuda* ventana()
{
    return unica().data();
}

VentanaAyuda::VentanaAyuda(QWidget* parent) : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ventanaAyuda"));
    setWindowTitle(QStringLiteral("Ayuda de VELDA"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("navegador"));
    browser_->setOpenExternalLinks(false);

    auto* botones = new QDialogButtonBox(this);
    auto* contenido = botones->addButton(QStringLiteral("C&ontenido"), QDialogButtonBox::ActionRole);
    contenido->setObjectName(QStringLiteral("cmdContenido"));
    auto* atras = botones->addButton(QStringLiteral("&Atrás"), QDialogButtonBox::ActionRole);
    auto* adelante = botones->addButton(QStringLiteral("A&delante"), QDialogButtonBox::ActionRole);
    botones->addButton(QStringLiteral("&Cerrar"), QDialogButtonBox::RejectRole);
    // autoDefault is turned off on every button, so none becomes the dialog's default that Enter
    // would press.
    for (QAbstractButton* b : botones->buttons())
        if (auto* p = qobject_cast<QPushButton*>(b))
            p->setAutoDefault(false);
    atras->setEnabled(false);
    adelante->setEnabled(false);
    connect(contenido, &QPushButton::clicked, this, [this] { muestro(Tema::Contenido); });
    connect(atras, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(adelante, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, atras, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, adelante, &QWidget::setEnabled);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(browser_, 1);
    capa->addWidget(botones);
    // 760 by 640, shrunk to 90% of the primary screen's available area when that is smaller.
    QSize tam(760, 640);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        tam = tam.boundedTo(s->availableGeometry().size() * 0.9);
    resize(tam);
}

void VentanaAyuda::muestro(Tema tema)
{
    const QString archivo = archivoGuia();
    // With no guide found the browser shows a plain message and the topic is ignored.
    if (archivo.isEmpty()) {
        browser_->setPlainText(QStringLiteral("No se encontró la guía del usuario (help/ayuda.html) junto al programa."));
        return;
    }
    QUrl url = QUrl::fromLocalFile(archivo);
    // The anchor goes in as the URL fragment, which QTextBrowser scrolls to; anclaActual reads it
    // back from the source.
    url.setFragment(ancla(tema));
    browser_->setSource(url);
}

QString VentanaAyuda::anclaActual() const
{
    return browser_->source().fragment();
}

bool VentanaAyuda::eventFilter(QObject* o, QEvent* e)
{
    // The screen it belongs to is closing: it is kept, and handed to the screen
    // underneath once that one is on top again.
    if (o == parentWidget() && e->type() == QEvent::Hide && !e->spontaneous()) {
        // Detaching now keeps the window from being hidden or deleted with its owner; the zero
        // timer waits until the next screen is active before choosing the new owner.
        adopto(this, nullptr);
        QTimer::singleShot(0, this, [this] { adopto(this, duenioActual()); });
    }
    return QDialog::eventFilter(o, e);
}

} // namespace velda::ayuda
