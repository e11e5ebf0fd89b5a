#pragma once

#include <QString>

namespace velda {

// The installation's settings: the file "velda.ini" in the application folder,
// with the environment overriding it. The table of defaults is here and only here.
//
//   [base]      clave        database password (VELDA_DB_PASSWORD wins over it)
//   [programas] zip          the zip program (default: "zip" on the PATH)
//               calculadora  the desktop calculator (default: the desktop's own when
//                            installed, else the first one installed on the PATH)
class Settings {
public:
    explicit Settings(QString appDir);

    const QString& appDir() const { return appDir_; }
    // Throws when neither the environment nor the file sets it; never logged or shown.
    QString databasePassword() const;
    QString zipProgram() const;
    QString calculator() const; // empty when none is installed

    static QString fileName() { return QStringLiteral("velda.ini"); }

private:
    QString read(const QString& key) const;
    QString appDir_;
};

} // namespace velda
