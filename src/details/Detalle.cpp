/*
 * Shared machinery for both kinds of detail record: yard sales in DatosCorralones and works in
 * DatosEmpConstructoras. Each is keyed by the declaration's key plus Dj_Secuencia 0 and a
 * Com_Codigo. Codes rise from the highest up to kMaxRegistros. guardoDetalle and eliminoRegistro
 * write inside a Transaction and call marcoCambio, so a generated declaration is marked changed in
 * the same commit. Reads join TipoDocumento for the type's description and controlCUIT. The rest
 * are field checks shared by both kinds, duplicate grouping, the check that each record has an
 * address before leaving, and each period's date range.
 */
#include "Detalle.h"

#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/Validacion.h"

namespace velda::detalle {

QString tabla(Tipo tipo)
{
    // Any Tipo other than Corralones maps to the works table.
    return tipo == Tipo::Corralones ? QStringLiteral("DatosCorralones") : QStringLiteral("DatosEmpConstructoras");
}

int tipoDomicilio(Tipo tipo)
{
    // The Djd_TipoDomicilio of a record's address, matched in registrosParaListar.
    return tipo == Tipo::Corralones ? 1 : 2;
}

Tipo tipoPorActividad(const QString& actividad)
{
    // Only "C", after trimming and in either case, is a yard; any other activity, empty included,
    // gives Obras.
    return actividad.trimmed().compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0 ? Tipo::Corralones : Tipo::Obras;
}

Condition condicionDetalle(const DeclarationKey& key, const QString& t)
{
    // With a table name the columns are qualified, as the joins need. Dj_Secuencia=0 is the value
    // guardoDetalle inserts, so rows it writes are the ones seen.
    const QString p = t.isEmpty() ? QString() : t + u'.';
    return condicionDeclaracion(key, t) && Condition{p + QStringLiteral("Dj_Secuencia=0"), {}};
}

namespace {
qint64 ultimoCodigo(Database& db, const DeclarationKey& key, Tipo tipo)
{
    const Condition c = condicionDetalle(key);
    // When Max yields Null on an empty declaration, toLongLong gives 0, so the first record gets
    // code 1.
    return db.scalar(QStringLiteral("SELECT Max(Com_Codigo) FROM %1 WHERE %2").arg(tabla(tipo), c.sql), c.params).toLongLong();
}
} // namespace

Capacidad capacidad(Database& db, const DeclarationKey& key, Tipo tipo)
{
    const Condition c = condicionDetalle(key);
    Capacidad r;
    r.registros = db.scalar(QStringLiteral("SELECT Count(*) FROM %1 WHERE %2").arg(tabla(tipo), c.sql), c.params).toLongLong();
    r.ultimo = ultimoCodigo(db, key, tipo);
    return r;
}

QString mensajeLimite(const Capacidad& c)
{
    const auto n = [](qint64 v) { return formatNumero(double(v), 0); };
    // Three cases in this order: a highest code already past kMaxRegistros, no room left, or the
    // count and how many more fit. Numbers are formatted without decimals.
    if (c.ultimo > kMaxRegistros)
        return kLimiteRegistros + QStringLiteral(" Esta tiene %1 registro(s), numerados hasta el %2.").arg(n(c.registros), n(c.ultimo));
    if (c.libres() == 0)
        return kLimiteRegistros + QStringLiteral(" Esta ya llegó al registro número %1 y no admite más.").arg(n(kMaxRegistros));
    return kLimiteRegistros + QStringLiteral(" Esta tiene %1 registro(s) y admite %2 más.").arg(n(c.registros), n(c.libres()));
}

Resultado chequeoLugar(Database& db, const DeclarationKey& key, Tipo tipo, qint64 cuantos)
{
    // The highest number is one step down the key; the count only for the message.
    if (ultimoCodigo(db, key, tipo) + cuantos <= kMaxRegistros)
        return std::nullopt;
    // New codes continue from the highest, so gaps left by deletions give no room. With the
    // highest at kMaxRegistros − 5, cuantos 5 fits and 6 fails. capacidad is read only once the
    // answer is no.
    return Falla::error(mensajeLimite(capacidad(db, key, tipo)), std::nullopt);
}

int proximoCodigo(Database& db, const DeclarationKey& key, Tipo tipo)
{
    const qint64 ultimo = ultimoCodigo(db, key, tipo);
    // Codes are not reused: the next is the highest plus one, refused once the highest reaches
    // kMaxRegistros.
    if (ultimo >= kMaxRegistros)
        throw Error::rule(mensajeLimite(capacidad(db, key, tipo)));
    return int(ultimo) + 1;
}

void marcoCambio(Database& db, const DeclarationKey& key)
{
    const Condition c = condicionDeclaracion(key);
    QVariantList p{QDateTime::currentDateTime()};
    p += c.params;
    // The time is the first parameter because its ? precedes the condition's. Only a generated
    // declaration not yet marked is updated, so Dj_Modificada keeps the time of its first change.
    db.execute(QStringLiteral("UPDATE ddjj SET Dj_Modificada = ? WHERE Dj_Generada = 'Si' AND Dj_Modificada IS NULL AND ") + c.sql, p);
}

bool generadaSinCambios(Database& db, const DeclarationKey& key)
{
    const Condition c = condicionDeclaracion(key);
    // True when the declaration was generated and marcoCambio has not marked it since.
    return db.exists(QStringLiteral("SELECT 1 FROM ddjj WHERE Dj_Generada = 'Si' AND Dj_Modificada IS NULL AND ") + c.sql, c.params);
}

void eliminoRegistro(Database& db, const DeclarationKey& key, Tipo tipo, int comCodigo)
{
    const Condition c = condicionDetalle(key) && Condition{QStringLiteral("Com_Codigo=?"), {comCodigo}};
    Transaction tx(db);
    // Removes the record's address rows first, in the same transaction. If the record itself is
    // not found, the throw leaves tx uncommitted.
    db.execute(QStringLiteral("DELETE FROM Domicilio WHERE ") + c.sql, c.params);
    if (db.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabla(tipo), c.sql), c.params) == 0)
        throw Error::rule(QStringLiteral("No existe el registro %1 en la declaración jurada.").arg(comCodigo));
    marcoCambio(db, key);
    tx.commit();
}

int guardoDetalle(Database& db, const DeclarationKey& key, Tipo tipo, const QStringList& columnas, const QVariantList& datos,
                  std::optional<int> comCodigo)
{
    Transaction tx(db);
    int codigo = 0;
    if (!comCodigo) {
        codigo = proximoCodigo(db, key, tipo);
        // The key columns in the INSERT's order, with Dj_Secuencia 0 and the new code, then datos,
        // which must match columnas in count and order. One ? is made per value.
        QVariantList p = {key.cuit, key.actividad, key.tipo, key.rectif, 0, key.anio, key.periodo, codigo};
        p += datos;
        QStringList marcas;
        for (qsizetype i = 0; i < p.size(); ++i)
            marcas << QStringLiteral("?");
        db.execute(
            QStringLiteral("INSERT INTO %1 (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, Com_Codigo, %2) "
                           "VALUES (%3)")
                .arg(tabla(tipo), columnas.join(QStringLiteral(", ")), marcas.join(u',')),
            p);
    } else {
        codigo = *comCodigo;
        const Condition c = condicionDetalle(key) && Condition{QStringLiteral("Com_Codigo=?"), {codigo}};
        QVariantList p = datos;
        p += c.params;
        // Builds "col1=?, col2=?, …, colN=?", so datos come before the condition's parameters.
        // Anything but one changed row means the record is gone.
        const int n =
            db.execute(QStringLiteral("UPDATE %1 SET %2=? WHERE %3").arg(tabla(tipo), columnas.join(QStringLiteral("=?, ")), c.sql), p);
        if (n != 1)
            throw Error(err::NoRecord, QStringLiteral("No hay un registro activo: el registro fue eliminado."));
    }
    // Both paths mark the declaration before the commit, so the change and the mark are kept or
    // lost together.
    marcoCambio(db, key);
    tx.commit();
    return codigo;
}

Cursor registrosParaListar(Database& db, const DeclarationKey& key, Tipo tipo)
{
    const QString t = tabla(tipo);
    QStringList mismoRegistro;
    for (const char* k : {"Cuit", "Actividad", "Dj_TipoDJ", "Dj_NroRectif", "Dj_Secuencia", "Dj_Anio", "Dj_Periodo", "Com_Codigo"})
        mismoRegistro << QStringLiteral("Domicilio.%1 = %2.%1").arg(QString::fromLatin1(k), t);
    // For Obras, RegimenPH shows 0 as 'No' and any other value as 'Si'.
    const QString ph =
        tipo == Tipo::Obras ? QStringLiteral(", CASE WHEN %1.Com_RegimenPH=0 THEN 'No' ELSE 'Si' END AS RegimenPH").arg(t) : QString();
    const Condition c = condicionDetalle(key, t);
    // tipoDomicilio is bound first because its ? sits in the EXISTS, ahead of the WHERE condition.
    // conDomicilio tells whether the row has an address of this kind. The LEFT JOIN keeps records
    // whose type is absent from TipoDocumento.
    QVariantList p{tipoDomicilio(tipo)};
    p += c.params;
    return db.cursor(QStringLiteral("SELECT %1.*%2, TipoDocumento.descrip, TipoDocumento.controlCUIT, EXISTS (SELECT 1 FROM Domicilio "
                                    "WHERE %3 AND Domicilio.Djd_TipoDomicilio = ?) AS conDomicilio FROM %1 LEFT JOIN TipoDocumento "
                                    "ON %1.Com_TipoDocume = TipoDocumento.IdTipoDoc WHERE %4 ORDER BY %1.Com_Codigo")
                         .arg(t, ph, mismoRegistro.join(QStringLiteral(" AND ")), c.sql),
                     p);
}

std::optional<Row> leoDetalle(Database& db, const DeclarationKey& key, Tipo tipo, int comCodigo)
{
    const QString t = tabla(tipo);
    // Qualified with the table because TipoDocumento is joined; controlCUIT comes with the row for
    // ventaDeFila.
    const Condition c = condicionDetalle(key, t) && Condition{t + QStringLiteral(".Com_Codigo=?"), {comCodigo}};
    const Rows r = db.query(QStringLiteral("SELECT %1.*, TipoDocumento.controlCUIT FROM %1 LEFT JOIN TipoDocumento "
                                           "ON %1.Com_TipoDocume = TipoDocumento.IdTipoDoc WHERE %2")
                                .arg(t, c.sql),
                            c.params);
    if (r.empty())
        return std::nullopt;
    return r.front();
}

bool existeOtro(Database& db, const DeclarationKey& key, Tipo tipo, const Condition& cond, std::optional<int> comCodigo)
{
    Condition c = condicionDetalle(key) && cond;
    // When a record is being changed it is excluded, so it is not its own duplicate.
    if (comCodigo)
        c = c && Condition{QStringLiteral("Com_Codigo<>?"), {*comCodigo}};
    return db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(tabla(tipo), c.sql), c.params);
}

std::map<int, std::vector<int>> repetidos(Database& db, const DeclarationKey& key, Tipo tipo, const QStringList& clave)
{
    const Condition c = condicionDetalle(key);
    QStringList noNulos;
    for (const QString& e : clave)
        noNulos << e + QStringLiteral(" IS NOT NULL");
    // The engine groups them, so "the same" is what its "=" says in the single check.
    const QString k = clave.join(u',');
    // DENSE_RANK numbers each distinct key from 1, and COUNT over the same key gives its size.
    // Only keys held by more than one row are kept, sorted by group, so each group's codes arrive
    // together. Rows with a Null in the key are dropped before grouping.
    const QString sql = QStringLiteral("SELECT Com_Codigo, grupo FROM (SELECT Com_Codigo, DENSE_RANK() OVER (ORDER BY %1) AS grupo, "
                                       "COUNT(*) OVER (PARTITION BY %1) AS n FROM %2 WHERE %3 AND %4) WHERE n > 1 "
                                       "ORDER BY grupo, Com_Codigo")
                            .arg(k, tabla(tipo), c.sql, noNulos.join(QStringLiteral(" AND ")));
    std::map<int, std::vector<int>> out;
    std::vector<int> grupo;
    // Starts at -1, below any rank, so the first row closes an empty group, which does nothing.
    qint64 actual = -1;
    // Gives each code of the group all the others: codes 3, 7 and 9 sharing a key yield 3 to 7 and
    // 9, 7 to 3 and 9, and 9 to 3 and 7.
    auto cierro = [&] {
        for (int codigo : grupo)
            for (int otro : grupo)
                if (otro != codigo)
                    out[codigo].push_back(otro);
        grupo.clear();
    };
    Cursor cur = db.cursor(sql, c.params);
    while (cur.next()) {
        if (cur.integer(1) != actual)
            cierro();
        actual = cur.integer(1);
        grupo.push_back(int(cur.integer(0)));
    }
    // Closes the last group, which no change of rank follows.
    cierro();
    return out;
}

Resultado chequeoTexto(const QString& texto, int largo, const QString& etiqueta, Campo campo)
{
    // Length is checked before the characters, so an overlong text reports only its length.
    if (texto.size() > largo)
        return Falla::error(mensajeLargo(etiqueta, largo), campo);
    if (const qsizetype malo = primerCaracterNoNombre(texto); malo >= 0)
        return Falla::error(mensajeCaracter(etiqueta, muestroCaracter(texto, malo)), campo);
    return std::nullopt;
}

Resultado chequeoEntero(std::optional<qint64> v, std::optional<qint64> minimo, qint64 maximo, Campo campo)
{
    if (!v)
        return std::nullopt;
    // Without a minimum the lower bound is 0. With no minimum and a value above the maximum, the
    // message names only the maximum. A given minimum or a negative value names both ends: -1
    // against 9999 shows 0 to 9999.
    if (*v < minimo.value_or(0) || *v > maximo) {
        // The entry names only the limits it has; a sign it never takes shows the whole range.
        const double max = double(maximo);
        const QString m = (minimo || *v < 0) ? mensajeRango(double(minimo.value_or(0)), max) : mensajeRango(std::nullopt, max);
        return Falla::error(m, campo);
    }
    return std::nullopt;
}

Resultado chequeoFormatoDocumento(bool controlCUIT, bool soloNumeros, int largoMaximo, const QString& documento)
{
    const QString d = documento.trimmed();
    // An empty number passes here; chequeoDocumento decides whether it is required.
    if (d.isEmpty())
        return std::nullopt;
    if (controlCUIT) {
        const QString digitos = soloDigitos(d);
        // A CUIT is accepted bare or exactly as formatCuit writes its digits, and then must have
        // 11 digits that validarCuit accepts.
        const bool forma = d == digitos || d == formatCuit(digitos);
        if (!forma || digitos.size() != 11 || !validarCuit(digitos))
            return Falla::error(kDocumentoIncorrecto, Campo::Documento);
        return std::nullopt;
    }
    // largoMaximo 0 leaves kLargoNumeroDocumento as the limit; a larger type limit is also cut
    // down to it.
    const int largo = largoMaximo > 0 ? std::min(largoMaximo, kLargoNumeroDocumento) : kLargoNumeroDocumento;
    if (d.size() > largo || (soloNumeros && soloDigitos(d) != d) || primerCaracterNoAdmitido(d) >= 0)
        return Falla::error(kDocumentoIncorrecto, Campo::Documento);
    return std::nullopt;
}

Falla faltaCampo(const QString& etiqueta, Campo campo)
{
    return Falla::error(QStringLiteral("Debe completar el campo %1.").arg(etiqueta), campo);
}

std::optional<QString> registroSinDomicilio(Database& db, const DeclarationKey& key, Tipo tipo)
{
    const QString t = tabla(tipo);
    QStringList join;
    for (const char* k : {"Com_Codigo", "Dj_Periodo", "Dj_Anio", "Dj_Secuencia", "Dj_NroRectif", "Dj_TipoDJ", "Actividad", "Cuit"})
        join << QStringLiteral("(%1.%2 = Domicilio.%2)").arg(t, QString::fromLatin1(k));
    const Condition c = condicionDeclaracion(key, t);
    // A record without a Domicilio row of the same key comes out of the LEFT JOIN with Null
    // address columns; an address of any type counts. The first such record by Com_Codigo is
    // reported by its name.
    const Rows r = db.query(QStringLiteral("SELECT %1.Com_ApellidoNombre FROM %1 LEFT JOIN Domicilio ON %2 "
                                           "WHERE Domicilio.Djd_TipoDomicilio Is Null AND %3 ORDER BY %1.Com_Codigo LIMIT 1")
                                .arg(t, join.join(QStringLiteral(" AND ")), c.sql),
                            c.params);
    if (r.empty())
        return std::nullopt;
    return r.front().text(u"Com_ApellidoNombre");
}

QString mensajeFaltaDomicilio(Tipo tipo, const QString& nombre)
{
    return (tipo == Tipo::Corralones ? QStringLiteral("Falta ingresar el domicilio del comprador ")
                                     : QStringLiteral("Falta ingresar el domicilio del contratante ")) +
           nombre;
}

Resultado controloSalida(Database& db, const DeclarationKey& key, Tipo tipo)
{
    // Refuses leaving while any record lacks an address, naming the first one.
    if (const auto nombre = registroSinDomicilio(db, key, tipo))
        return Falla::error(mensajeFaltaDomicilio(tipo, *nombre), std::nullopt);
    return std::nullopt;
}

std::vector<DocumentType> tiposDocumento(Database& db, Tipo tipo)
{
    std::vector<DocumentType> tipos = loadDocumentTypes(db, TablaDocumentos::Registros);
    if (tipo == Tipo::Obras)
        std::erase_if(tipos, [](const DocumentType& t) { return t.idTipoClaveDoc != 1; });
    return tipos;
}

// Finds each column once. controlCUIT is the joined TipoDocumento column, so the rows must come
// from a query with that join.
ColumnasComprador::ColumnasComprador(const Columns& c)
    : apellidoNombre(c.require(u"Com_ApellidoNombre")), tipoDocume(c.require(u"Com_TipoDocume")), controlCUIT(c.require(u"controlCUIT")),
      documento(c.require(u"Com_CUIT"))
{}

bool esNumerico(const QString& text)
{
    // Digits alone, the common case, are a number without the general reading.
    if (cifrasExactas(text))
        return true;
    // Past the digits-only case, blank text is not a number, and anything else is a number when
    // parseNumero reads it after trimming.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    return parseNumero(t).has_value();
}

std::optional<std::pair<QDate, QDate>> rangoPeriodo(int anio, int periodo)
{
    // Each period spans four months. Any other period number has no range, which chequeoVentaDatos
    // takes as no date check.
    switch (periodo) {
    case 1:
        return std::make_pair(QDate(anio, 1, 1), QDate(anio, 4, 30));
    case 2:
        return std::make_pair(QDate(anio, 5, 1), QDate(anio, 8, 31));
    case 3:
        return std::make_pair(QDate(anio, 9, 1), QDate(anio, 12, 31));
    default:
        return std::nullopt;
    }
}

} // namespace velda::detalle
