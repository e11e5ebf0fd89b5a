#pragma once

#include <QDialog>

class QTextBrowser;

namespace velda {

// The help contents: a short Spanish page shown in a browser window.
class FrmAyuda : public QDialog {
    Q_OBJECT
public:
    explicit FrmAyuda(QWidget* parent = nullptr, const QString& appDir = {});

    // Where the page is looked for: "help/ayuda.html" next to the program (the
    // build copies it there), in the application folder, or in the sources'
    // data folder when running from a build tree. Empty when none is found.
    static QString archivoAyuda(const QString& appDir = {});
    QTextBrowser* navegador() const { return browser_; }

private:
    QTextBrowser* browser_;
};

} // namespace velda
