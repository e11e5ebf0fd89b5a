// "Respaldar datos" and "Restaurar respaldo" as the agent uses them, and the
// backup the settings ask for at closing.
#include "common/Agente.h"
#include "common/Ayuda.h"
#include "common/Danios.h"
#include "common/TestHost.h"
#include "forms/ui/MsgLib.h"
#include "shell/ui/FrmRespaldo.h"
#include "shell/ui/FrmRestauracion.h"
#include "shell/ui/MDI.h"
#include "store/Respaldo.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace velda {
namespace {

using test::TestHost;

struct Mensaje {
    msg::Kind kind;
    QString texto;
};

// Collects every message; questions are answered with `respuesta`.
class Mensajes {
public:
    explicit Mensajes(bool respuesta = true)
    {
        msg::setSink([this, respuesta](msg::Kind k, const QString& text, const QString&) {
            recibidos.push_back({k, text});
            return respuesta;
        });
    }
    ~Mensajes() { msg::setSink({}); }
    std::vector<Mensaje> recibidos;
};

QWidget* pantallaPrueba(QWidget* parent, Session&)
{
    return new QLabel(QStringLiteral("agente"), parent);
}

// Runs `paso` on the modal window of that name once it shows.
void cuandoSeAbra(const char* nombre, std::function<void(QWidget*)> paso)
{
    QTimer::singleShot(0, [nombre, paso] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1StringView(nombre) && w->isVisible())
                return paso(w);
        cuandoSeAbra(nombre, paso);
    });
}

void escribo(QSettings& ini, const char* clave, const QString& valor)
{
    ini.setValue(QString::fromLatin1(clave), valor);
    ini.sync();
}

class Pantallas : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::inicioConDeclaracion(host, 1, QStringLiteral("Corralón Ñandú S.A."));
        test::agregoVentas(s().db.aplicacion, 20);
    }
    Session& s() { return host.session(); }
    QString carpeta() const { return QDir(destino.path()).filePath(QStringLiteral("mis respaldos")); }
    void fijo(const char* clave, const QString& valor)
    {
        QSettings ini(QDir(host.appDir()).filePath(QStringLiteral("velda.ini")), QSettings::IniFormat);
        escribo(ini, clave, valor);
    }
    TestHost host;
    QTemporaryDir destino;
};

// The folder, the count and the choice at closing are typed in, remembered, and
// the backup lands in that folder; F1 opens the guide at backups.
TEST_F(Pantallas, RespaldarGuardaLaEleccionYElRespaldo)
{
    Mensajes mensajes;
    FrmRespaldo dlg(s());
    dlg.show();
    EXPECT_EQ(test::anclaConF1(&dlg), QStringLiteral("respaldo"));
    EXPECT_TRUE(dlg.optAlCerrar(0)->isChecked()); // the test host's "nunca"
    EXPECT_EQ(dlg.spnConservar()->value(), 10);
    dlg.txtCarpeta()->setText(carpeta());
    dlg.spnConservar()->setValue(4);
    dlg.optAlCerrar(2)->click();
    dlg.cmdRespaldar()->click();

    ASSERT_EQ(mensajes.recibidos.size(), 1u);
    EXPECT_EQ(mensajes.recibidos[0].kind, msg::Kind::Info);
    EXPECT_EQ(mensajes.recibidos[0].texto, QStringLiteral("Los datos se respaldaron en %1.").arg(dlg.archivo()));
    EXPECT_EQ(respaldosEn(carpeta()), QStringList{dlg.archivo()});
    const PreferenciasRespaldo p = s().settings.respaldo();
    EXPECT_EQ(p.carpeta, carpeta());
    EXPECT_EQ(p.conservar, 4);
    EXPECT_EQ(p.alCerrar, RespaldoAlCerrar::Siempre);
    // The settings still hold the password: they stay their owner's only.
    EXPECT_EQ(QFileInfo(QDir(host.appDir()).filePath(QStringLiteral("velda.ini"))).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
}

TEST_F(Pantallas, UnRespaldoQueFallaLoDiceYNoCierraLaVentana)
{
    Mensajes mensajes;
    FrmRespaldo dlg(s());
    dlg.show();
    // A file where the folder should be.
    QFile ocupa(carpeta());
    ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
    ocupa.close();
    dlg.txtCarpeta()->setText(carpeta());
    dlg.cmdRespaldar()->click();
    ASSERT_EQ(mensajes.recibidos.size(), 1u);
    EXPECT_EQ(mensajes.recibidos[0].kind, msg::Kind::Error);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.archivo().isEmpty());
}

// The backup chosen is examined at once: what it holds, or why it cannot be
// restored, with Restaurar enabled only for a sound one.
TEST_F(Pantallas, RestaurarMuestraQueTieneCadaArchivo)
{
    const QString sano = respaldo(s().db.aplicacion, carpeta(), 10, test::kTestPassword);
    const QString texto = QDir(destino.path()).filePath(QStringLiteral("notas.txt"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("hola");
    }
    FrmRestauracion dlg(s().settings);
    dlg.show();
    EXPECT_EQ(test::anclaConF1(&dlg), QStringLiteral("respaldo"));
    EXPECT_FALSE(dlg.cmdRestaurar()->isEnabled());
    dlg.eligo(texto);
    EXPECT_EQ(dlg.lblContenido()->text(),
              QStringLiteral("El archivo %1 no es un respaldo de VELDA: no se restauró nada.").arg(QDir::toNativeSeparators(texto)));
    EXPECT_FALSE(dlg.cmdRestaurar()->isEnabled());
    dlg.eligo(sano);
    EXPECT_TRUE(dlg.lblContenido()->text().startsWith(
        QStringLiteral("Respaldo del %1").arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))))
        << dlg.lblContenido()->text().toStdString();
    EXPECT_TRUE(dlg.lblContenido()->text().endsWith(QStringLiteral(" (1 agente, 1 declaración jurada).")));
    EXPECT_TRUE(dlg.cmdRestaurar()->isEnabled());
    {
        Mensajes no(false);
        dlg.cmdRestaurar()->click(); // the confirmation answered No
        EXPECT_EQ(no.recibidos.size(), 1u);
    }
    EXPECT_TRUE(dlg.isVisible());
    Mensajes si;
    dlg.cmdRestaurar()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.archivo(), sano);
}

// The running program restores over its own open data: the agent's screen
// comes back over the restored data, which the program holds as before.
TEST_F(Pantallas, ElProgramaAbiertoRestauraYSigue)
{
    const QString sano = respaldo(s().db.aplicacion, carpeta(), 10, test::kTestPassword);
    const QStringList antes = test::filas(s().db.aplicacion);
    s().db.aplicacion.execute(QStringLiteral("DELETE FROM DatosCorralones"));
    MDI mdi(s(), pantallaPrueba);
    mdi.abroPantallaAgente();
    mdi.show();
    Mensajes mensajes;
    cuandoSeAbra("FrmRestauracion", [&](QWidget* w) {
        auto* dlg = static_cast<FrmRestauracion*>(w);
        dlg->eligo(sano);
        dlg->cmdRestaurar()->click();
    });
    mdi.mnuRestaurar()->trigger();

    ASSERT_EQ(mensajes.recibidos.size(), 2u); // the confirmation, then what was restored
    EXPECT_EQ(mensajes.recibidos[1].kind, msg::Kind::Info);
    EXPECT_TRUE(mensajes.recibidos[1].texto.startsWith(QStringLiteral("Se restauró el respaldo del ")))
        << mensajes.recibidos[1].texto.toStdString();
    ASSERT_TRUE(s().db.aplicacion.isOpen());
    EXPECT_EQ(test::filas(s().db.aplicacion), antes);
    ASSERT_NE(mdi.pantallaAgente(), nullptr);
    // Held for the run as before: no other program opens it.
    Database otra;
    EXPECT_THROW(
        otra.open(s().paths.velda(), OpenOptions{.exclusive = false, .readOnly = true, .create = false, .password = test::kTestPassword}),
        Error);
}

struct AlCerrar {
    const char* nombre;
    const char* eleccion;
    bool respaldoDeHoy; // one already taken that day
    bool respuesta;     // to the question, when there is one
    int preguntas;
    int respaldos; // in the folder after closing
};
void PrintTo(const AlCerrar& c, std::ostream* os)
{
    *os << c.nombre;
}

class Cierre : public Pantallas, public ::testing::WithParamInterface<AlCerrar> {};

TEST_P(Cierre, RespaldaComoLoPidenLasPreferencias)
{
    const AlCerrar& c = GetParam();
    fijo("respaldo/al_cerrar", QString::fromLatin1(c.eleccion));
    fijo("respaldo/carpeta", carpeta());
    if (c.respaldoDeHoy)
        respaldo(s().db.aplicacion, carpeta(), 10, test::kTestPassword);
    MDI mdi(s(), pantallaPrueba);
    mdi.show();
    Mensajes mensajes(c.respuesta);
    mdi.close();
    EXPECT_EQ(int(mensajes.recibidos.size()), c.preguntas);
    if (c.preguntas) {
        EXPECT_EQ(mensajes.recibidos[0].texto,
                  QStringLiteral("Hoy no se respaldaron los datos. ¿Desea respaldarlos antes de salir?\r\nEl respaldo se guarda en %1.")
                      .arg(QDir::toNativeSeparators(carpeta())));
    }
    EXPECT_EQ(int(respaldosEn(carpeta()).size()), c.respaldos);
    EXPECT_TRUE(mdi.compactado());
    EXPECT_FALSE(s().db.aplicacion.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Respaldos, Cierre,
                         ::testing::Values(AlCerrar{"nunca", "nunca", false, true, 0, 0}, AlCerrar{"siempre", "siempre", true, false, 0, 2},
                                           AlCerrar{"pregunta_y_si", "preguntar", false, true, 1, 1},
                                           AlCerrar{"pregunta_y_no", "preguntar", false, false, 1, 0},
                                           AlCerrar{"ya_respaldado_hoy", "preguntar", true, true, 0, 1}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Hears every window that shows, while it lives.
class EnCuantoSeMuestre : public QObject {
public:
    explicit EnCuantoSeMuestre(std::function<void(QWidget*)> alMostrarse) : alMostrarse_(std::move(alMostrarse))
    {
        qApp->installEventFilter(this);
    }
    ~EnCuantoSeMuestre() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            alMostrarse_(static_cast<QWidget*>(o));
        return false;
    }

private:
    std::function<void(QWidget*)> alMostrarse_;
};

// The system ending the program (logout, shutdown) while the closing asks about
// the backup or shows its banner: the question goes unanswered and no backup is
// taken, the banner is left to its work, and the closing runs to its end.
TEST_F(Pantallas, ElSistemaQueTerminaNoEsperaRespuestaNiCortaElCierre)
{
    struct Caso {
        const char* nombre;
        const char* alCerrar;
        std::function<bool(QWidget*)> esLaVentana;
    };
    const Caso casos[] = {
        {"la_pregunta_del_respaldo", "preguntar", [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; }},
        {"el_cartel_del_cierre", "nunca", [](QWidget* w) { return w->objectName() == u"FrmCerrando"; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        fijo("respaldo/al_cerrar", QString::fromLatin1(c.alCerrar));
        fijo("respaldo/carpeta", carpeta());
        host.stop();
        Session& sesion = host.start();
        MDI mdi(sesion, pantallaPrueba);
        mdi.show();
        // The signal comes as the window shows, before it can do anything.
        bool vista = false;
        EnCuantoSeMuestre filtro([&](QWidget* w) {
            if (vista || !c.esLaVentana(w))
                return;
            vista = true;
            QMetaObject::invokeMethod(&mdi, &MDI::cierroSinPreguntas, Qt::QueuedConnection);
        });
        mdi.close();
        EXPECT_TRUE(vista);
        EXPECT_EQ(respaldosEn(carpeta()), QStringList());
        EXPECT_TRUE(mdi.compactado());
        EXPECT_FALSE(sesion.db.aplicacion.isOpen());
    }
}

} // namespace
} // namespace velda
