#include "Cli.h"

#include "declarations/Declarations.h"
#include "shell/Startup.h"
#include "store/Error.h"

#include <QRegularExpression>

#include <cstdio>

namespace velda::cli {

Context::Context(QString appDir, QString cuit) : out(stdout), err(stderr), paths_(appDir), settings_(paths_.appDir), cuit_(std::move(cuit))
{}

Connections& Context::start()
{
    if (!started_) {
        if (cuit_.isEmpty())
            throw Error(err::Rule, kNoCommandLine);
        connections_ = std::make_unique<Connections>();
        created_ = runStartup(obtenerLineaComando({cuit_}), paths_, settings_.databasePassword(), *connections_, agent_,
                              StartupHooks{.progress = {}, .info = [this](const QString& m) { err << m << "\n"; }});
        // The agent's stored activity, as the agent screen reads it at start.
        const Rows r = connections_->aplicacion.query(QStringLiteral("SELECT Actividad FROM DatosFormales WHERE Cuit = ?"), {agent_.cuit});
        agent_.actividad = r.empty() ? QString() : r.front().text(u"Actividad");
        started_ = true;
    }
    return *connections_;
}

void Context::progress(const QString& line)
{
    err << "\r" << line;
    err.flush();
    progressOpen_ = true;
}

void Context::endProgress()
{
    if (progressOpen_) {
        err << "\n";
        err.flush();
        progressOpen_ = false;
    }
}

void Context::finish()
{
    endProgress();
    out.flush();
    err.flush();
    if (connections_) {
        connections_->aplicacion.close();
        connections_->sistema.close();
        connections_->contribuyentes.close();
    }
}

Options::Options(const QStringList& args, const QStringList& flags)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!a.startsWith(QStringLiteral("--"))) {
            positional_ << a;
            continue;
        }
        const QString name = a.mid(2);
        if (flags.contains(name)) {
            values_[name] = QString();
        } else if (i + 1 < args.size() && !args[i + 1].trimmed().isEmpty()) {
            values_[name] = args[++i];
        } else {
            throw ErrorDeUso(QStringLiteral("Falta el valor de --%1").arg(name));
        }
    }
}

QStringList opcionesDelUso(const QString& usage)
{
    static const QRegularExpression re(QStringLiteral("--([A-Za-z0-9][A-Za-z0-9-]*)"));
    QStringList r;
    for (auto it = re.globalMatch(usage); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!r.contains(name))
            r << name;
    }
    return r;
}

QString Options::value(const QString& name) const
{
    const auto it = values_.find(name);
    if (it == values_.end())
        throw Error(err::Rule, QStringLiteral("Falta la opción --%1").arg(name));
    return it->second;
}

QString Options::value(const QString& name, const QString& fallback) const
{
    const auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

int Options::integer(const QString& name) const
{
    bool ok = false;
    const int v = value(name).toInt(&ok);
    if (!ok)
        throw Error(err::Rule, QStringLiteral("El valor de --%1 debe ser un número entero.").arg(name));
    return v;
}

DeclarationKey claveDeOpciones(const Options& opt, const QString& cuit, const QString& actividad, std::optional<int> tipoPorOmision)
{
    const int tipo = tipoPorOmision && !opt.has(QStringLiteral("type")) ? *tipoPorOmision : opt.integer(QStringLiteral("type"));
    const int rectif = opt.has(QStringLiteral("rectif")) ? opt.integer(QStringLiteral("rectif")) : 0;
    return DeclarationKey{cuit, actividad, tipo, rectif, opt.integer(QStringLiteral("year")), opt.integer(QStringLiteral("period"))};
}

void exijoDeclaracion(Database& db, const DeclarationKey& k, const QString& detalle)
{
    if (!existeDeclaracion(db, k))
        throw Error::rule(QStringLiteral("No existe la declaración jurada %1-%2 (tipo %3, rectificativa %4)")
                              .arg(k.anio)
                              .arg(k.periodo)
                              .arg(k.tipo)
                              .arg(k.rectif) +
                          detalle + u'.');
}

} // namespace velda::cli
