/*
 * Finds the help page on disk and shows it in a dialog with a text browser and a Close button.
 * When no page is found, a plain notice is shown instead.
 */
#include "FrmAyuda.h"

#include "Icono.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace velda {

// The candidates are tried in order: next to the program, then in appDir when given, then
// ../../data/help and ../share/velda/help relative to the program. The first that exists is
// returned as an absolute path.
QString FrmAyuda::archivoAyuda(const QString& appDir)
{
    const QDir exe(QCoreApplication::applicationDirPath());
    QStringList candidatos = {exe.filePath(QStringLiteral("help/ayuda.html"))};
    if (!appDir.isEmpty())
        candidatos << QDir(appDir).filePath(QStringLiteral("help/ayuda.html"));
    candidatos << exe.filePath(QStringLiteral("../../data/help/ayuda.html"))
               << exe.filePath(QStringLiteral("../share/velda/help/ayuda.html"));
    for (const QString& c : candidatos)
        if (QFileInfo::exists(c))
            return QFileInfo(c).absoluteFilePath();
    return {};
}

FrmAyuda::FrmAyuda(QWidget* parent, const QString& appDir) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAyuda"));
    setWindowTitle(QStringLiteral("Ayuda de VELDA"));
    setWindowIcon(iconoAplicacion());
    browser_ = new QTextBrowser(this);
    // Links are not handed to the desktop's external handler.
    browser_->setOpenExternalLinks(false);
    const QString archivo = archivoAyuda(appDir);
    if (archivo.isEmpty())
        browser_->setPlainText(QStringLiteral("No se encontró el archivo de ayuda (help/ayuda.html)."));
    else
        browser_->setSource(QUrl::fromLocalFile(archivo));
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Close, this);
    botones->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Cerrar"));
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(browser_, 1);
    capa->addWidget(botones);
    resize(640, 520);
}

} // namespace velda
