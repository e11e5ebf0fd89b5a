#include "General.h"

#include "store/JetSql.h"

#include <QDir>
#include <QStandardPaths>

namespace velda {

QString soloDigitos(const QString& text)
{
    // Written in place: appending character by character costs ten times as much,
    // and the import calls this many times a line.
    QString out(text.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (QChar ch : text)
        if (ch >= u'0' && ch <= u'9')
            *d++ = ch;
    out.truncate(d - out.constData());
    return out;
}

int filtroNombre(int keyCode)
{
    if (keyCode < 0 || keyCode > 255)
        return 0;
    // Upper case within Latin-1, which matches code page 1252 for letters.
    int c = QChar(char16_t(keyCode)).toUpper().unicode();
    if (keyCode == 0xFF || c > 255) // ÿ has no Latin-1 upper case
        return 0;
    const bool allowed = c == 32 || c == 35 || (c >= 38 && c <= 41) || (c >= 44 && c <= 59) || (c >= 64 && c <= 90) || c == 92 || c == 95 ||
                         c == 193 || c == 201 || c == 205 || c == 209 || c == 211 || c == 218 || c == 220;
    return allowed ? c : 0;
}

bool nombreValido(const QString& text, QChar* firstBad)
{
    for (QChar ch : text)
        if (filtroNombre(ch.unicode()) == 0) {
            if (firstBad)
                *firstBad = ch;
            return false;
        }
    return true;
}

QString armoCondicion(const DeclarationKey& key, const QString& tabla)
{
    const QString p = tabla.isEmpty() ? QString() : tabla + u'.';
    return p + QStringLiteral("cuit=") + sqlQuote(key.cuit) + QStringLiteral(" and ") + p + QStringLiteral("Actividad=") +
           sqlQuote(key.actividad) + QStringLiteral(" and ") + p + QStringLiteral("Dj_Anio=") + QString::number(key.anio) +
           QStringLiteral(" and ") + p + QStringLiteral("Dj_Periodo=") + QString::number(key.periodo) + QStringLiteral(" and ") + p +
           QStringLiteral("Dj_TipoDj= ") + QString::number(key.tipo) + QStringLiteral(" and ") + p + QStringLiteral("Dj_NroRectif = ") +
           QString::number(key.rectif);
}

Condition condicionDeclaracion(const DeclarationKey& key, const QString& tabla)
{
    const QString p = tabla.isEmpty() ? QString() : tabla + u'.';
    return Condition{
        QStringLiteral("%1cuit=? and %1Actividad=? and %1Dj_Anio=? and %1Dj_Periodo=? and %1Dj_TipoDj=? and %1Dj_NroRectif=?").arg(p),
        {key.cuit, key.actividad, key.anio, key.periodo, key.tipo, key.rectif}};
}

Condition condicionRegistro(const Row& row, const QStringList& keyColumns)
{
    Condition c;
    if (row.values().isEmpty())
        return c;
    const QStringList& names = keyColumns.isEmpty() ? row.columns().names() : keyColumns;
    QStringList parts;
    for (const QString& name : names) {
        const QVariant v = row.value(name);
        if (v.isNull()) {
            parts << QStringLiteral("\"%1\" Is Null").arg(name);
        } else {
            parts << QStringLiteral("\"%1\"=?").arg(name);
            c.params << v;
        }
    }
    c.sql = parts.join(QStringLiteral(" and "));
    return c;
}

void exijoDeclaracionConDetalle(const DeclarationKey& key)
{
    if (key.tipo == kTipoMultas)
        throw Error::rule(kSoloMultas);
}

void escriboClave(Recordset& rs, const DeclarationKey& key)
{
    rs.setValue(u"cuit", key.cuit);
    rs.setValue(u"Actividad", key.actividad);
    rs.setValue(u"Dj_TipoDj", key.tipo);
    rs.setValue(u"Dj_NroRectif", std::max(0, key.rectif));
    rs.setValue(u"Dj_Anio", key.anio);
    rs.setValue(u"Dj_Periodo", key.periodo);
}

QPoint centroVentana(const QRect& screen, const QSize& window, int horizontal, int vertical)
{
    return QPoint(screen.left() + (screen.width() - window.width()) / std::max(1, horizontal),
                  screen.top() + (screen.height() - window.height()) / std::max(1, vertical));
}

QString carpetaWindows()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (dir.isEmpty())
        return {};
    QDir().mkpath(dir);
    dir = QDir::cleanPath(dir);
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

} // namespace velda

namespace velda {

QString asignoFormula(const QString& nombreFormula, const QString& valor)
{
    QString quoted;
    quoted.reserve(valor.size());
    for (const QChar c : valor) {
        if (c == u'\'')
            quoted += QStringLiteral("'+toText(\"'\")+'");
        else if (c == u'"')
            quoted += QStringLiteral("'+toText('\"')+'");
        else
            quoted += c;
    }
    return nombreFormula + QStringLiteral("='") + quoted + u'\'';
}

} // namespace velda
