#include "Escritorio.h"

#include <QApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTranslator>

#include <algorithm>

namespace velda {

bool cargoTraduccionesQt()
{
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
    d.setDefaultSuffix(tipos.value(0).extension);
    QObject::connect(&d, &QFileDialog::filterSelected, &d,
                     [&d, &tipos, &filtros](const QString& f) { d.setDefaultSuffix(tipos.value(int(filtros.indexOf(f))).extension); });
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return {d.selectedFiles().front(), std::max(0, int(filtros.indexOf(d.selectedNameFilter())))};
}

void soloLectura(QLineEdit* e)
{
    e->setReadOnly(true);
    QPalette p = e->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole r : {QPalette::Base, QPalette::Text})
            p.setColor(g, r, p.color(QPalette::Disabled, r));
    e->setPalette(p);
}

} // namespace velda
