/*
 * Wraps the desktop's standard file dialogs and folder opening for the forms. The save helpers all
 * end in the dialog that takes a list of kinds, which keeps the default suffix in step with
 * whichever filter the user picks. guardoComo and abroArchivo start in the folder Settings holds
 * for a kind of file and then report the chosen path back to it. Folder opening goes through a
 * replaceable function kept in one static, with QDesktopServices used when none is set;
 * ofrezcoAbrirCarpeta asks first and then calls it. It also installs Qt's Spanish catalogues and
 * makes line edits look read-only.
 */
#include "Escritorio.h"

#include "MsgLib.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTranslator>
#include <QUrl>

#include <algorithm>

namespace velda {

bool cargoTraduccionesQt()
{
    // Parented to qApp, so once installed the translator lives as long as the application; when
    // loading fails it is deleted at once instead.
    auto* qt = new QTranslator(qApp);
    // "qt_es" gathers the catalogues of every Qt module; es_AR falls back to it.
    if (!qt->load(QLocale(QLocale::Spanish, QLocale::Argentina), QStringLiteral("qt"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    return true;
}

QString eligoArchivoGuardar(QWidget* parent, const QString& titulo, const QString& filtro, const QString& extension,
                            const QString& nombreInicial)
{
    // The single filter becomes a one-element list, so the kind index returned can only be 0 and
    // is dropped.
    return eligoArchivoGuardar(parent, titulo, {{filtro, extension}}, nombreInicial).ruta;
}

ArchivoElegido eligoArchivoGuardar(QWidget* parent, const QString& titulo, const QList<TipoDeArchivo>& tipos, const QString& nombreInicial)
{
    QStringList filtros;
    for (const TipoDeArchivo& t : tipos)
        filtros << t.filtro;
    QFileDialog d(parent, titulo, nombreInicial);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setNameFilters(filtros);
    // With an empty list, tipos.value(0) yields an empty TipoDeArchivo, so no suffix is added.
    d.setDefaultSuffix(tipos.value(0).extension);
    // The lambda holds references to tipos and filtros, which is sound because it can only fire
    // while exec() runs below. A filter string that is not in the list gives indexOf -1, and
    // value(-1) then gives an empty suffix.
    QObject::connect(&d, &QFileDialog::filterSelected, &d,
                     [&d, &tipos, &filtros](const QString& f) { d.setDefaultSuffix(tipos.value(int(filtros.indexOf(f))).extension); });
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    // indexOf gives -1 when the selected filter matches none of the list, and that is clamped to
    // 0, so tipo always indexes a kind that was offered.
    return {d.selectedFiles().front(), std::max(0, int(filtros.indexOf(d.selectedNameFilter())))};
}

ArchivoElegido guardoComo(QWidget* parent, const Settings& ajustes, Settings::Archivos clase, const QString& titulo,
                          const QList<TipoDeArchivo>& tipos, const QString& nombre)
{
    const QString carpeta = ajustes.carpetaPara(clase);
    // With a proposed name the dialog opens on that file inside the remembered folder; without one
    // it opens on the folder itself.
    const ArchivoElegido e = eligoArchivoGuardar(parent, titulo, tipos, nombre.isEmpty() ? carpeta : QDir(carpeta).filePath(nombre));
    // Runs on cancel as well, passing the empty ruta.
    ajustes.usoCarpeta(clase, e.ruta);
    return e;
}

QString guardoComo(QWidget* parent, const Settings& ajustes, Settings::Archivos clase, const QString& titulo, const QString& filtro,
                   const QString& extension, const QString& nombre)
{
    return guardoComo(parent, ajustes, clase, titulo, {{filtro, extension}}, nombre).ruta;
}

QString abroArchivo(QWidget* parent, const Settings& ajustes, Settings::Archivos clase, const QString& titulo, const QStringList& filtros)
{
    QFileDialog d(parent, titulo, ajustes.carpetaPara(clase));
    d.setFileMode(QFileDialog::ExistingFile);
    // The catch-all filter goes last, so the caller's filters keep their order and the first of
    // them is the one shown at the start.
    d.setNameFilters(filtros + QStringList{QStringLiteral("Todos los archivos (*)")});
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    const QString ruta = d.selectedFiles().front();
    ajustes.usoCarpeta(clase, ruta);
    return ruta;
}

QString filtroArchivosDeTexto()
{
    QStringList patrones;
    // Each extension is listed in lower and upper case, e.g. "txt" gives "*.txt *.TXT", so files
    // are matched whatever the case of their extension.
    for (const char* e : {"txt", "csv", "prn", "dat"})
        patrones << QStringLiteral("*.") + QLatin1StringView(e) << QStringLiteral("*.") + QString::fromLatin1(e).toUpper();
    return QStringLiteral("Archivos de texto (%1)").arg(patrones.join(u' '));
}

namespace {
// A function-local static, built on first use and shared by setAbridorCarpetas and abroCarpeta.
AbridorCarpetas& abridor()
{
    static AbridorCarpetas a;
    return a;
}
} // namespace

void setAbridorCarpetas(AbridorCarpetas a)
{
    abridor() = std::move(a);
}

void abroCarpeta(QWidget* parent, const QString& carpeta)
{
    // An empty std::function tests false, so with no opener set the desktop handler is used; both
    // paths report success as a bool.
    const bool abierta = abridor() ? abridor()(carpeta) : QDesktopServices::openUrl(QUrl::fromLocalFile(carpeta));
    if (!abierta)
        msg::showError(parent, QStringLiteral("No se pudo abrir la carpeta %1 con el administrador de archivos del escritorio.")
                                   .arg(QDir::toNativeSeparators(carpeta)));
}

void ofrezcoAbrirCarpeta(QWidget* parent, const QString& mensaje, const QString& archivo)
{
    // Each \r\n pair leaves a blank line between the message, the native absolute path and the
    // question.
    const QString texto = QStringLiteral("%1\r\n\r\n%2\r\n\r\n¿Desea abrir la carpeta que lo contiene?")
                              .arg(mensaje, QDir::toNativeSeparators(QFileInfo(archivo).absoluteFilePath()));
    if (msg::confirm(parent, texto, QStringLiteral("Aviso"), false))
        abroCarpeta(parent, QFileInfo(archivo).absolutePath());
}

void soloLectura(QLineEdit* e)
{
    e->setReadOnly(true);
    QPalette p = e->palette();
    // Copies the Disabled group's Base and Text colours into Active and Inactive, so the field
    // looks disabled while staying enabled and its text selectable.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole r : {QPalette::Base, QPalette::Text})
            p.setColor(g, r, p.color(QPalette::Disabled, r));
    e->setPalette(p);
}

} // namespace velda
