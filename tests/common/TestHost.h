#pragma once

#include "shell/Session.h"
#include "shell/Startup.h"
#include "store/Lifecycle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace velda::test {

inline const QString kTestPassword = QStringLiteral("claveDePrueba");

inline QString readDataFile(const QString& name)
{
    QFile f(QDir(QStringLiteral(VELDA_DATA_DIR)).filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        throw Error(err::FileNotFound, QStringLiteral("missing test data ") + name);
    return QString::fromUtf8(f.readAll());
}

// A host folder in a temporary directory: meron.db and app/Sistema.db built from
// the project's reference data, and the password in app/velda.ini.
class TestHost {
public:
    TestHost()
    {
        QDir(dir_.path()).mkpath(QStringLiteral("app"));
        QFile ini(QDir(appDir()).filePath(QStringLiteral("velda.ini")));
        ini.open(QIODevice::WriteOnly);
        // No backup at closing: the tests that want one say so.
        QTextStream(&ini) << "[base]\nclave=" << kTestPassword << "\n[respaldo]\nal_cerrar=nunca\n";
        ini.close();
        const AppPaths paths(appDir());
        buildDatabaseFromSql(paths.meron(), readDataFile(QStringLiteral("meron.sql")), {});
        buildDatabaseFromSql(paths.sistema(), readDataFile(QStringLiteral("sistema.sql")), kTestPassword);
    }

    QString root() const { return dir_.path(); }
    QString appDir() const { return QDir(dir_.path()).filePath(QStringLiteral("app")); }

    // Runs the start-up steps for the agent and keeps the session open.
    Session& start(const QString& cuit = QStringLiteral("30712345671"))
    {
        session_ = std::make_unique<Session>(appDir());
        runStartup(cuit, session_->paths, kTestPassword, session_->db, session_->agent);
        return *session_;
    }
    Session& session() { return *session_; }
    void stop() { session_.reset(); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<Session> session_;
};

} // namespace velda::test
