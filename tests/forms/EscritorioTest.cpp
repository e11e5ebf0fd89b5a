// The desktop side of the screens: the user guide and F1, the standard dialogs in
// Spanish, the save dialog's extension, the look of read-only boxes.
#include "forms/ui/Escritorio.h"
#include "common/Ayuda.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace velda {
namespace {

using ayuda::Tema;

// Reads the bundled guide as UTF-8. A failed open is recorded as a test failure but still returns,
// with empty text, so the later checks fail instead of crashing.
QString guia()
{
    QFile f(QStringLiteral(VELDA_DATA_DIR "/help/ayuda.html"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return QString::fromUtf8(f.readAll());
}

// Gathers the first capture group of every match. Because the result is a set, two links to #a
// give just {"a"}.
QSet<QString> capturas(const QString& texto, const QString& patron)
{
    QSet<QString> s;
    for (const QRegularExpressionMatch& m : QRegularExpression(patron).globalMatch(texto))
        s.insert(m.captured(1));
    return s;
}

TEST(Guia, EveryTopicHasItsAnchorAndEveryLinkAndPictureResolves)
{
    const QString html = guia();
    // Both id= and name= attributes count as anchors, as long as whitespace comes before them, so
    // both styles of target are accepted.
    const QSet<QString> anclas = capturas(html, QStringLiteral(R"re(\s(?:id|name)="([^"]+)")re"));
    // Every help topic's anchor must exist in the guide, so F1 never opens at a place the page
    // lacks.
    for (Tema t : ayuda::temas())
        EXPECT_TRUE(anclas.contains(ayuda::ancla(t))) << ayuda::ancla(t).toStdString();
    // Every internal link must land on one of the collected anchors.
    for (const QString& destino : capturas(html, QStringLiteral(R"re(href="#([^"]+)")re")))
        EXPECT_TRUE(anclas.contains(destino)) << "enlace a #" << destino.toStdString();
    const QDir carpeta(QStringLiteral(VELDA_DATA_DIR "/help"));
    // Picture paths are relative to the help folder and are resolved against it below.
    const QSet<QString> imagenes = capturas(html, QStringLiteral(R"re(<img[^>]*\ssrc="([^"]+)")re"));
    // Guards against the pattern matching nothing, which would make the picture loop pass without
    // checking anything.
    EXPECT_FALSE(imagenes.isEmpty());
    for (const QString& img : imagenes) {
        EXPECT_TRUE(QFileInfo(carpeta.filePath(img)).isFile()) << img.toStdString();
        // Pictures are kept small: the guide travels with every installation.
        EXPECT_LT(QFileInfo(carpeta.filePath(img)).size(), 120 * 1024) << img.toStdString();
    }
    // The anchors are the guide's own and unique.
    EXPECT_EQ(capturas(html, QStringLiteral(R"re(\sid="([^"]+)")re")).size(),
              html.count(QRegularExpression(QStringLiteral(R"re(\sid=")re"))));
}

// A screen with a field and a button of its own topic, and a window without any.
class F1Test : public ::testing::Test {
protected:
    // The screen gets the Corralones topic and the button its own topic, while the field gets
    // none, so F1 on the field must fall back to the screen's topic.
    void SetUp() override
    {
        auto* capa = new QVBoxLayout(&pantalla_);
        campo_ = new QLineEdit(&pantalla_);
        boton_ = new QPushButton(QStringLiteral("Importar"), &pantalla_);
        capa->addWidget(campo_);
        capa->addWidget(boton_);
        ayuda::asigno(&pantalla_, Tema::Corralones);
        ayuda::asigno(boton_, Tema::ImportacionCorralones);
        pantalla_.show();
    }
    QDialog pantalla_;
    QLineEdit* campo_ = nullptr;
    QPushButton* boton_ = nullptr;
};

TEST_F(F1Test, OpensTheOneWindowAtTheTopicOfWhatHasTheFocus)
{
    // The field has no topic, so it takes the screen's "corralones". The button below has its own
    // topic and gives "importacion".
    EXPECT_EQ(test::anclaConF1(campo_), QStringLiteral("corralones"));
    ayuda::VentanaAyuda* v = ayuda::ventana();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->navegador()->source().fileName(), QStringLiteral("ayuda.html"));
    EXPECT_EQ(test::anclaConF1(boton_), QStringLiteral("importacion"));
    // A second F1 must bring up the same window object, not open another one.
    EXPECT_EQ(ayuda::ventana(), v); // reused, not a second window
    // The contents button moves that same window to the "contenido" anchor.
    v->findChild<QPushButton*>(QStringLiteral("cmdContenido"))->click();
    EXPECT_EQ(v->anclaActual(), QStringLiteral("contenido"));

    // A top-level widget with no topic anywhere in its chain gives an empty anchor.
    QWidget sinTema;
    sinTema.show();
    EXPECT_EQ(test::anclaConF1(&sinTema), QString());
}

TEST_F(F1Test, TheWindowStaysUsableOverAModalScreenAndOutlivesIt)
{
    QDialog modal(&pantalla_);
    ayuda::asigno(&modal, Tema::Domicilio);
    QPointer<ayuda::VentanaAyuda> v;
    // The checks run from a zero-delay timer because exec() blocks until accept(). The timer fires
    // inside the modal's own event loop, while the modal is still open.
    QTimer::singleShot(0, &modal, [&] {
        EXPECT_EQ(test::anclaConF1(&modal), QStringLiteral("domicilio"));
        v = ayuda::ventana();
        ASSERT_TRUE(v);
        // A child of the modal screen is not blocked by it.
        EXPECT_EQ(v->parentWidget(), &modal);
        modal.accept();
    });
    modal.exec();
    // Lets the events queued by closing the modal run before the help window's parent is checked.
    QApplication::processEvents();
    ASSERT_TRUE(v);
    // Once the modal has closed, the window is no longer its child. The QPointer would be null if
    // the window had been deleted along with the modal.
    EXPECT_NE(v->parentWidget(), &modal);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(test::anclaConF1(campo_), QStringLiteral("corralones"));
    // After all this there is still just the one help window.
    EXPECT_EQ(ayuda::ventana(), v.data());
}

TEST(DialogosEnEspanol, QtsOwnTranslationsAreLoaded)
{
    // Loading fails when the Qt translation files are not installed, and the message names the
    // package that provides them.
    ASSERT_TRUE(cargoTraduccionesQt()) << "falta el paquete qt6-translations-l10n";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Guardar como"));
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Imprimir"));
    // Uninstalls and deletes every translator found under the application object, so later tests
    // in the same process see Qt's untranslated strings.
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

// name becomes the test suffix, tipeado is what the user types, and guardado is the file name
// expected back.
struct NombreCase {
    const char* name;
    const char* tipeado;
    const char* guardado;
};

class GuardarTest : public ::testing::TestWithParam<NombreCase> {};

TEST_P(GuardarTest, ANameTypedWithoutItsExtensionGetsIt)
{
    QTemporaryDir dir;
    QString elegido;
    // eligoArchivoGuardar blocks in its modal dialog, so a zero-delay timer drives that dialog. It
    // finds the dialog as the active modal widget, points it at the temporary folder, types the
    // name and presses Return.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->setDirectory(dir.path());
        auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nombre, nullptr);
        // The box is cleared first so that the typed text becomes the whole name.
        nombre->clear();
        QTest::keyClicks(nombre, QString::fromUtf8(GetParam().tipeado));
        QTest::keyClick(nombre, Qt::Key_Return);
    });
    elegido = eligoArchivoGuardar(nullptr, QStringLiteral("Guardar resultados"), QStringLiteral("Archivos de texto (*.txt)"),
                                  QStringLiteral("txt"));
    // For example, "resultados" comes back as "resultados.txt", while "resultados.log" keeps its
    // own extension rather than gaining ".txt".
    EXPECT_EQ(elegido, QDir(dir.path()).filePath(QString::fromUtf8(GetParam().guardado)));
}

INSTANTIATE_TEST_SUITE_P(Table, GuardarTest,
                         ::testing::Values(NombreCase{"sin_extension", "resultados", "resultados.txt"},
                                           NombreCase{"con_extension", "resultados.txt", "resultados.txt"},
                                           NombreCase{"otra_extension", "resultados.log", "resultados.log"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a choice of kinds the name gets the extension of the kind chosen.
TEST(Guardar, TheKindChosenGivesItsExtension)
{
    QTemporaryDir dir;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->setDirectory(dir.path());
        auto* tipos = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(tipos, nullptr);
        // Two kinds are offered and the first one starts selected.
        ASSERT_EQ(tipos->count(), 2);
        EXPECT_EQ(tipos->currentIndex(), 0);
        // The Down key moves the selection to the second kind, the csv one.
        QTest::keyClick(tipos, Qt::Key_Down); // as the user picks it
        auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nombre, nullptr);
        nombre->clear();
        QTest::keyClicks(nombre, QStringLiteral("ventas"));
        QTest::keyClick(nombre, Qt::Key_Return);
    });
    const ArchivoElegido e = eligoArchivoGuardar(
        nullptr, QStringLiteral("Exportar"),
        {{QStringLiteral("Ancho fijo (*.txt)"), QStringLiteral("txt")}, {QStringLiteral("Delimitado (*.csv)"), QStringLiteral("csv")}});
    // "ventas" takes the chosen kind's extension, and tipo reports that kind's index.
    EXPECT_EQ(e.ruta, QDir(dir.path()).filePath(QStringLiteral("ventas.csv")));
    EXPECT_EQ(e.tipo, 1);
}

TEST(SoloLectura, LooksLikeADisabledFieldAndCannotBeTypedInto)
{
    QLineEdit e;
    e.setText(QStringLiteral("Rectificativa"));
    soloLectura(&e);
    const QPalette p = e.palette();
    EXPECT_TRUE(e.isReadOnly());
    EXPECT_TRUE(e.isEnabled()); // its text can still be selected and copied
    // The active colours equal the disabled ones, so the box looks disabled while it stays
    // enabled.
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Base), p.color(QPalette::Disabled, QPalette::Base));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Text), p.color(QPalette::Disabled, QPalette::Text));
    // Typing into the box leaves its text unchanged.
    QTest::keyClicks(&e, QStringLiteral("x"));
    EXPECT_EQ(e.text(), QStringLiteral("Rectificativa"));
}

} // namespace
} // namespace velda
