#include "Escritorio.h"

#include <QApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTranslator>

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
    QFileDialog d(parent, titulo, nombreInicial, filtro);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setDefaultSuffix(extension);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().front();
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
