#pragma once

#include <QString>

namespace velda {

// What the program does about a backup when it closes.
enum class RespaldoAlCerrar { Nunca, Preguntar, Siempre };

// Where backups go and how many are kept; remembered in the settings.
struct PreferenciasRespaldo {
    RespaldoAlCerrar alCerrar = RespaldoAlCerrar::Preguntar; // asked only when no backup was taken that day
    QString carpeta;
    int conservar = 10; // the newest backups kept in the folder
};

// The installation's settings: the file "velda.ini" in the application folder,
// with the environment overriding it. The table of defaults is here and only here.
//
//   [base]      clave        database password (VELDA_DB_PASSWORD wins over it)
//   [programas] zip          the zip program (default: "zip" on the PATH)
//               calculadora  the desktop calculator (default: the desktop's own when
//                            installed, else the first one installed on the PATH)
//   [respaldo]  al_cerrar    nunca, preguntar or siempre (default: preguntar)
//               carpeta      where backups go (default: "VELDA respaldos" in the
//                            user's documents folder)
//               conservar    how many backups the folder keeps (default: 10)
//
// What the program remembers from one run to the next goes apart, in
// "recientes.ini" beside it, so velda.ini changes only when the user changes a setting:
//   [inicio]    agente       the CUIT last chosen in the start window
//   [carpetas]  importacion, listados, reportes, presentaciones
//                            the folder last used for each kind of file
//                            (default: the user's documents folder)
class Settings {
public:
    explicit Settings(QString appDir);

    const QString& appDir() const { return appDir_; }
    // Throws when neither the environment nor the file sets it; never logged or shown.
    QString databasePassword() const;
    QString zipProgram() const;
    QString calculator() const; // empty when none is installed
    PreferenciasRespaldo respaldo() const;
    // Writes them into the file, readable by its owner only; throws Error when it cannot.
    void guardoRespaldo(const PreferenciasRespaldo& p) const;

    static QString fileName() { return QStringLiteral("velda.ini"); }
    static QString archivoRecientes() { return QStringLiteral("recientes.ini"); }

    QString ultimoAgente() const;
    void recuerdoAgente(const QString& cuit) const;

    // The kinds of file the dialogs remember a folder for.
    enum class Archivos { Importacion, Listados, Reportes, Presentaciones };
    // Where a dialog for that kind of file starts: the folder last used for it,
    // else the user's documents folder (home when there is none); never the
    // application folder or one inside it, where the program's own files lie.
    QString carpetaPara(Archivos clase) const;
    // Remembers the folder of `ruta` (a file, or a folder) for that kind.
    void usoCarpeta(Archivos clase, const QString& ruta) const;

private:
    QString read(const QString& key) const;
    QString recordado(const QString& key) const;
    // Best effort: a memory that could not be written only costs a choice next time.
    void recuerdo(const QString& key, const QString& value) const;
    QString appDir_;
};

// The application folder of a run: VELDA_APP_DIR when set. Otherwise the
// program's own folder, as the host lays an installation out, unless the
// program is installed (it lies in a "bin" folder beside "share/velda") or may
// not write there; then the user's own folder, carpetaAplicacionDelUsuario().
QString carpetaAplicacion(const QString& programDir);
// $XDG_DATA_HOME/velda/app (~/.local/share/velda/app by default); the host's
// taxpayer file goes one folder above it, as the host lays them out.
QString carpetaAplicacionDelUsuario();

} // namespace velda
