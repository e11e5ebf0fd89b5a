/*
 * Reads and writes the welcome-message switch in the MsgConfig table. CMsgIni loads the first row
 * by rowid and remembers it, so that NoMostrarMas updates that same row. The free functions read
 * the first row's flag and write the flag to every row. A written true is stored as the host's -1.
 */
#include "MsgIni.h"

namespace velda {

namespace {
// The host's files hold Yes as -1.
QVariant valorBooleano(bool v)
{
    return v ? -1 : 0;
}
} // namespace

CMsgIni::CMsgIni(Database& sistema) : db_(sistema)
{
    const Rows rows =
        db_.query(QStringLiteral("SELECT rowid AS fila, NombreAplicativo, Mensaje, Activo FROM MsgConfig ORDER BY rowid LIMIT 1"));
    if (rows.empty())
        return;
    const Row& r = rows.front();
    rowId_ = r.value(u"fila");
    NombreAplicativo = r.text(u"NombreAplicativo");
    Mensaje = r.text(u"Mensaje");
    Activo = r.integer(u"Activo") != 0;
}

void CMsgIni::NoMostrarMas()
{
    // Without a row there is nothing to update, but the flag here is still cleared.
    if (rowId_.isValid()) {
        Transaction tx(db_);
        db_.execute(QStringLiteral("UPDATE MsgConfig SET Activo = ? WHERE rowid = ?"), {valorBooleano(false), rowId_});
        tx.commit();
    }
    Activo = false;
}

bool leoBienvenida(Database& sistema)
{
    const QVariant v = sistema.scalar(QStringLiteral("SELECT Activo FROM MsgConfig ORDER BY rowid LIMIT 1"));
    return !v.isNull() && v.toLongLong() != 0;
}

void grabaBienvenida(Database& sistema, bool activo)
{
    Transaction tx(sistema);
    sistema.execute(QStringLiteral("UPDATE MsgConfig SET Activo = ?"), {valorBooleano(activo)});
    tx.commit();
}

} // namespace velda
