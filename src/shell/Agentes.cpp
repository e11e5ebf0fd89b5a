/*
 * Builds the start window's list of agents: the distinct CUITs of VELDA.db's DatosFormales,
 * DatosFirmante and ddjj tables, named from the host's contribs table by matching digits only.
 * leoAgentes checks that the host files exist, holds a RunLock on the application folder while it
 * reads, turns an Error into the problema text, and sorts whatever was gathered.
 * buscoContribuyente looks a single CUIT up through the same digit-keyed map.
 */
#include "Agentes.h"

#include "Startup.h"

#include "forms/General.h"
#include "store/OrdenAlfabetico.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace velda {

namespace {

// Shared, read-only, never created, no password; cuitsConDatos copies these options and adds the
// installation's password.
const OpenOptions kSoloLectura{.exclusive = false, .readOnly = true, .create = false, .password = {}};

// Every taxpayer of the host's file by the digits of its CUIT, the first row of each.
QHash<QString, Contribuyente> contribuyentes(const AppPaths& paths)
{
    Database meron;
    meron.open(paths.meron(), kSoloLectura);
    verificoTablas(meron, {QStringLiteral("contribs")});
    QHash<QString, Contribuyente> out;
    Cursor c = meron.cursor(QStringLiteral("SELECT cuit, descrip FROM contribs ORDER BY rowid"));
    while (c.next()) {
        const QString cuit = c.value(0).toString();
        const QString digitos = soloDigitos(cuit);
        // Rows whose cuit has no digits are skipped; among rows with the same digits, the first by
        // rowid wins, so differently punctuated duplicates are ignored.
        if (!digitos.isEmpty() && !out.contains(digitos))
            out.insert(digitos, {cuit, c.value(1).toString().trimmed()});
    }
    return out;
}

QStringList cuitsConDatos(const AppPaths& paths, const QString& password)
{
    QStringList out;
    // No VELDA.db yet (a first start) gives an empty list rather than an error.
    if (!QFileInfo::exists(paths.velda()))
        return out;
    Database velda;
    OpenOptions o = kSoloLectura;
    o.password = password;
    velda.open(paths.velda(), o);
    Cursor c =
        velda.cursor(QStringLiteral("SELECT Cuit FROM DatosFormales UNION SELECT cuit FROM DatosFirmante UNION SELECT Cuit FROM ddjj"));
    while (c.next()) {
        const QString digitos = soloDigitos(c.value(0).toString());
        // UNION removes only exact duplicates; CUITs written with and without dashes merge here by
        // their digits.
        if (!digitos.isEmpty() && !out.contains(digitos))
            out << digitos;
    }
    return out;
}

} // namespace

Agentes leoAgentes(const AppPaths& paths, const QString& password, const QString& ultimo)
{
    Agentes a;
    a.ultimo = ultimo;
    a.hayArchivosDelHost = QFileInfo::exists(paths.sistema()) && QFileInfo::exists(paths.meron());
    if (!a.hayArchivosDelHost) {
        a.comoCrearlos = sinArchivosDelHost(paths);
        return a;
    }
    try {
        RunLock enUso;
        enUso.acquire(paths.appDir);
        const QHash<QString, Contribuyente> padron = contribuyentes(paths);
        for (const QString& cuit : cuitsConDatos(paths, password)) {
            // A CUIT missing from the host's file gets a default Contribuyente, leaving linea and
            // nombre empty.
            const Contribuyente c = padron.value(cuit);
            a.conDatos.push_back({cuit, c.cuit, c.nombre});
        }
    } catch (const Error& e) {
        a.problema = e.message();
    }
    std::sort(a.conDatos.begin(), a.conDatos.end(), [](const AgenteConDatos& x, const AgenteConDatos& y) {
        // Agents with a command line sort before those without one; after that, by name, with ties
        // broken by CUIT digits.
        if (x.linea.isEmpty() != y.linea.isEmpty())
            return y.linea.isEmpty();
        const int c = orden::comparo(x.nombre, y.nombre);
        return c != 0 ? c < 0 : x.cuit < y.cuit;
    });
    return a;
}

Contribuyente buscoContribuyente(const AppPaths& paths, const QString& cuit)
{
    const QString digitos = soloDigitos(cuit);
    // Input with no digits never opens the file; a missing entry leaves cuit empty and triggers
    // the throw below.
    const Contribuyente c = digitos.isEmpty() ? Contribuyente{} : contribuyentes(paths).value(digitos);
    if (c.cuit.isEmpty())
        throw Error(err::Rule, QStringLiteral("Imposible localizar los datos del contribuyente ") + cuit.trimmed());
    return c;
}

} // namespace velda
