/*
 * Lists, checks, creates and deletes an agent's declarations and clears the data of their tree
 * branches. cargoLista reads ddjj joined with TipoDDJJ, sorted by a signed column state that
 * marcoColumna toggles and clausulaOrden turns into SQL. validoDeclaracion turns the entry's texts
 * into a DeclarationKey, throwing ErrorDeCampo for the first bad field. guardoDeclaracion inserts
 * that key under the agent's CUIT and activity. Deleting either removes the declaration from every
 * table holding the key columns, or clears the branches consu, liq or mul and resets the generated
 * state. Each delete runs in a transaction and reports tables to an optional callback.
 */
#include "Declaraciones.h"

#include "forms/General.h"
#include "store/Error.h"
#include "store/FormaAlmacenada.h"

#include <cstdlib>

namespace velda {

namespace {
// Matched case-insensitively, so Dj_anio matches a Dj_Anio column.
const QStringList kColumnasClave = {QStringLiteral("cuit"),       QStringLiteral("Actividad"), QStringLiteral("Dj_anio"),
                                    QStringLiteral("Dj_periodo"), QStringLiteral("Dj_TipoDJ"), QStringLiteral("Dj_NroRectif")};

// The declaration condition where the agent's CUIT may be stored with or without
// dashes (liqMulta keeps it in a 13-character column).
Condition condicionCualquierCuit(const DeclarationKey& key)
{
    // Example: with key "20123456789", a stored "20-12345678-9" matches through replace(). With
    // key "20-12345678-9", a stored "20123456789" matches because the second parameter is the
    // digits-only form.
    return Condition{QStringLiteral("(cuit=? or replace(cuit,'-','')=?) and Actividad=? and Dj_Anio=? and Dj_Periodo=? "
                                    "and Dj_TipoDj=? and Dj_NroRectif=?"),
                     {key.cuit, soloDigitos(key.cuit), key.actividad, key.anio, key.periodo, key.tipo, key.rectif}};
}

bool tieneClave(const QStringList& columns)
{
    for (const QString& c : kColumnasClave)
        if (!columns.contains(c, Qt::CaseInsensitive))
            return false;
    return true;
}

QString tablaDetalle(const QString& actividad)
{
    // Any activity other than "C" uses the construction-company table.
    return actividad == u"C" ? QStringLiteral("DatosCorralones") : QStringLiteral("DatosEmpConstructoras");
}

void reseteoGeneracion(Database& db, const DeclarationKey& key)
{
    const Condition c = condicionDeclaracion(key);
    // Clears the same columns that a copy clears, so the declaration shows as not generated.
    db.execute(QStringLiteral("UPDATE ddjj SET Dj_Generada='No', Dj_FechaGenerada=Null, Dj_Hora=Null, Dj_FechaVencimiento=Null, "
                              "Dj_Modificada=Null WHERE ") +
                   c.sql,
               c.params);
}

// The store gives a DATETIME column as a date and time already; any other text is read here.
QDateTime fecha(const Row& r, QStringView column)
{
    const QVariant v = r.value(column);
    // A DATETIME value is used as it is. A NULL gives an invalid QDateTime, and any other value is
    // parsed from its text.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return v.isNull() ? QDateTime() : parseDbDateTime(v.toString());
}
} // namespace

std::vector<TipoDDJJ> leoTiposDDJJ(Database& db)
{
    std::vector<TipoDDJJ> tipos;
    for (const Row& r : db.query(QStringLiteral("select * from TipoDDJJ order by IdTipoDJ")))
        tipos.push_back({int(r.integer(u"IdTipoDJ")), r.text(u"descrip")});
    return tipos;
}

int marcoColumna(int estado, int columna)
{
    // Example: state 3 with column 3 gives -3 (descending); -3 with column 3 gives 3; 3 with
    // column 1 gives 1 (the new column, ascending).
    return std::abs(estado) == columna ? -estado : columna;
}

QString clausulaOrden(int estado)
{
    // The sign chooses the direction, and 0 counts as descending. State 0 therefore gives "Dj_Anio
    // DESC,..." through the default case.
    const QString dir = estado > 0 ? QStringLiteral("ASC") : QStringLiteral("DESC");
    switch (std::abs(estado)) {
    case kColPeriodo:
        return QStringLiteral("Dj_Periodo ") + dir + QStringLiteral(",Dj_Anio, Dj_TipoDj,Dj_Generada");
    case kColTipo:
        return QStringLiteral("Dj_TipoDj ") + dir + QStringLiteral(",Dj_Anio,Dj_Periodo,Dj_Generada");
    case kColRectif:
        return QStringLiteral("Dj_NroRectif ") + dir + QStringLiteral(",Dj_Anio,Dj_Periodo,Dj_TipoDj");
    case kColGenerada:
        return QStringLiteral("Dj_Generada ") + dir + QStringLiteral(",Dj_Anio,Dj_Periodo,Dj_TipoDj");
    default:
        return QStringLiteral("Dj_Anio ") + dir + QStringLiteral(",Dj_Periodo ,Dj_TipoDj,Dj_Generada");
    }
}

std::vector<FilaDDJJ> cargoLista(Database& db, const QString& cuit, const QString& actividad, int estadoOrden)
{
    std::vector<FilaDDJJ> filas;
    // The INNER JOIN leaves out any declaration whose type has no TipoDDJJ row.
    const Rows rows = db.query(QStringLiteral("SELECT ddjj.*, TipoDDJJ.descrip FROM ddjj INNER JOIN TipoDDJJ ON ddjj.Dj_TipoDJ = "
                                              "TipoDDJJ.IdTipoDJ WHERE ddjj.cuit=? AND ddjj.Actividad=? ORDER BY ") +
                                   clausulaOrden(estadoOrden),
                               {cuit, actividad});
    for (const Row& r : rows) {
        FilaDDJJ f;
        f.key.cuit = r.text(u"cuit");
        f.key.actividad = r.text(u"Actividad");
        f.key.tipo = int(r.integer(u"Dj_TipoDJ"));
        f.key.rectif = int(r.integer(u"Dj_NroRectif"));
        f.key.anio = int(r.integer(u"Dj_Anio"));
        f.key.periodo = int(r.integer(u"Dj_Periodo"));
        f.descrip = r.text(u"descrip");
        f.generada = r.text(u"Dj_Generada");
        f.fechaGenerada = fecha(r, u"Dj_FechaGenerada");
        f.fechaVencimiento = fecha(r, u"Dj_FechaVencimiento");
        f.hora = fecha(r, u"Dj_Hora");
        f.modificada = fecha(r, u"Dj_Modificada");
        filas.push_back(f);
    }
    return filas;
}

QString FilaDDJJ::textoGenerada() const
{
    // Example: generada "Si" with a valid modificada gives "Si (modificada)"; any other value is
    // shown as stored.
    return generada == u"Si" && modificada.isValid() ? QStringLiteral("Si (modificada)") : generada;
}

int buscoFila(const std::vector<FilaDDJJ>& filas, const DeclarationKey& key)
{
    // Linear search by full key; returns -1 when the key is absent.
    for (size_t i = 0; i < filas.size(); ++i)
        if (filas[i].key == key)
            return int(i);
    return -1;
}

DeclarationKey validoDeclaracion(const EntradaDDJJ& e, const std::vector<TipoDDJJ>& tipos)
{
    DeclarationKey k;
    const QString anio = e.anio.trimmed();
    if (anio.isEmpty())
        throw ErrorDeCampo(QStringLiteral("Debe Ingresar el año de la Declaración Jurada que desea presentar."), declaracion::Campo::Anio);
    bool ok = false;
    // toInt fails on text such as "20a5", which then gets the range message.
    k.anio = anio.toInt(&ok);
    if (!ok || k.anio < kAnioMinimo || k.anio > kAnioMaximo)
        throw ErrorDeCampo(QStringLiteral("El año debe estar entre 2005 y 2500."), declaracion::Campo::Anio);

    const QString periodo = e.periodo.trimmed();
    if (periodo.isEmpty())
        throw ErrorDeCampo(QStringLiteral("Debe Seleccionar el Período de la Declaración Jurada que desea presentar."),
                           declaracion::Campo::Periodo);
    k.periodo = periodo.toInt(&ok);
    // Only periods 1 to 3 are accepted.
    if (!ok || k.periodo < 1 || k.periodo > 3)
        throw ErrorDeCampo(declaracion::kPeriodoInvalido, declaracion::Campo::Periodo);

    if (!e.tipo)
        throw ErrorDeCampo(QStringLiteral("Debe Seleccionar el tipo de Declaración Jurada."), declaracion::Campo::Tipo);
    bool conocido = false;
    for (const TipoDDJJ& t : tipos)
        conocido = conocido || t.id == *e.tipo;
    if (!conocido)
        throw ErrorDeCampo(QStringLiteral("No existe el tipo de Declaración Jurada %1.").arg(*e.tipo), declaracion::Campo::Tipo);
    k.tipo = *e.tipo;

    const QString rectif = e.rectif.trimmed();
    if (k.tipo == kTipoRectificativa && rectif.isEmpty())
        throw ErrorDeCampo(QStringLiteral("Debe Ingresar el Número de Rectificativa."), declaracion::Campo::Rectif);
    // An empty number becomes 0 for any type except the rectification, which must have one.
    k.rectif = rectif.isEmpty() ? 0 : rectif.toInt(&ok);
    if (!rectif.isEmpty() && (!ok || k.rectif > 32767 || k.rectif < 0))
        throw ErrorDeCampo(declaracion::kRectifInvalida, declaracion::Campo::Rectif);
    exijoClaveValida(k);

    // 2005-1 and 2005-2 are refused; 2005-3 is the first period accepted.
    if (k.anio == 2005 && k.periodo < 3)
        throw ErrorDeCampo(QStringLiteral("La declaración jurada se presenta a partir del período 2005-3."), declaracion::Campo::Periodo);
    return k;
}

DeclarationKey guardoDeclaracion(Database& db, const AgentContext& agent, const EntradaDDJJ& e, const std::vector<TipoDDJJ>& tipos)
{
    DeclarationKey k = validoDeclaracion(e, tipos);
    // The CUIT and activity come from the agent context, never from the entry.
    k.cuit = agent.cuit;
    k.actividad = agent.actividad;
    try {
        Transaction tx(db);
        // A new declaration starts at sequence 0 and not generated.
        db.execute(QStringLiteral("INSERT INTO ddjj (cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                                  "Dj_Generada) VALUES (?, ?, ?, ?, 0, ?, ?, 'No')"),
                   {k.cuit, k.actividad, k.tipo, k.rectif, k.anio, k.periodo});
        tx.commit();
    } catch (const Error& ex) {
        // Only a duplicate key is replaced by its own message; any other Error is rethrown
        // unchanged.
        if (ex.kind() == err::DuplicateKey)
            throw Error(err::DuplicateKey, QStringLiteral("La declaración jurada ya existe."));
        throw;
    }
    return k;
}

bool existeDeclaracion(Database& db, const DeclarationKey& key)
{
    const Condition c = condicionDeclaracion(key);
    return db.exists(QStringLiteral("SELECT 1 FROM ddjj WHERE ") + c.sql, c.params);
}

void eliminoDeclaracion(Database& db, const DeclarationKey& key, const PasoBorrado& paso)
{
    const Condition c = condicionCualquierCuit(key);
    Transaction tx(db);
    // Unlike the copy's table list, no table is excluded here. The condition accepts either form
    // of the CUIT.
    for (const QString& table : db.tables()) {
        if (!tieneClave(db.columns(table)))
            continue;
        db.execute(QStringLiteral("DELETE FROM \"%1\" WHERE ").arg(table) + c.sql, c.params);
        // The callback is told about each table after its delete and cannot cancel.
        if (paso)
            paso(table);
    }
    tx.commit();
}

std::vector<NodoArbol> nodosArbol(int tipo, const QString& actividad)
{
    // Types 1 and rectification get the detail and presentation branches; fines get only the fines
    // branch; any other type gets none.
    if (tipo == 1 || tipo == kTipoRectificativa)
        return {{QStringLiteral("consu"),
                 actividad == u"C" ? QStringLiteral("Detalle de Corralones") : QStringLiteral("Detalle de Emp. Constructoras")},
                {QStringLiteral("liq"), QStringLiteral("Presentación de la Declaración Jurada")}};
    if (tipo == kTipoMultas)
        return {{QStringLiteral("mul"), QStringLiteral("Pago de multas")}};
    return {};
}

QString estadoNodo(Database& db, const DeclarationKey& key, const QString& nodo)
{
    const QString n = nodo.toLower();
    bool lleno = false;
    if (n == u"consu") {
        const Condition c = condicionDeclaracion(key);
        lleno = db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE ").arg(tablaDetalle(key.actividad)) + c.sql, c.params);
    } else if (n == u"liq") {
        const Condition c = condicionDeclaracion(key);
        const QString g = db.scalar(QStringLiteral("SELECT Dj_generada FROM DDJJ WHERE ") + c.sql, c.params).toString();
        // No row (empty text) or "No" counts as empty; any other stored value counts as holding
        // data.
        lleno = !g.isEmpty() && g != u"No";
    } else if (n == u"mul") {
        const Condition c = condicionCualquierCuit(key);
        // LiqMulta may keep the CUIT with dashes, hence the either-form condition.
        lleno = db.exists(QStringLiteral("SELECT 1 FROM LiqMulta WHERE ") + c.sql, c.params);
    }
    return lleno ? QStringLiteral("lleno") : QStringLiteral("vacio");
}

void eliminoDatosRama(Database& db, const DeclarationKey& key, const QString& nodo, const PasoBorrado& paso)
{
    const QString n = nodo.toLower();
    // An unknown node returns before any transaction is opened.
    if (n != u"consu" && n != u"liq" && n != u"mul")
        return;
    Transaction tx(db);
    if (n == u"consu") {
        const Condition c = condicionDeclaracion(key);
        const QString detalle = tablaDetalle(key.actividad);
        db.execute(QStringLiteral("DELETE FROM %1 WHERE ").arg(detalle) + c.sql, c.params);
        if (paso)
            paso(detalle);
        // The detail branch also removes the declaration's Domicilio rows.
        db.execute(QStringLiteral("DELETE FROM Domicilio WHERE ") + c.sql, c.params);
        if (paso)
            paso(QStringLiteral("Domicilio"));
    }
    // Clearing detail or presentation data leaves the declaration not generated. Clearing fines
    // leaves the generated state as it was.
    if (n == u"consu" || n == u"liq")
        reseteoGeneracion(db, key);
    if (n == u"mul") {
        const Condition c = condicionCualquierCuit(key);
        db.execute(QStringLiteral("DELETE FROM liqMulta WHERE ") + c.sql, c.params);
    }
    tx.commit();
}

QStringList ramasConDatos(Database& db, const DeclarationKey& key, const QString& nodo)
{
    // Only a node marked as holding data is handled, and the root never is:
    // selecting it must not wipe every branch of the declaration.
    if (nodo.compare(kNodoRaiz, Qt::CaseInsensitive) == 0 || estadoNodo(db, key, nodo) != u"lleno")
        return {};
    return {nodo};
}

void eliminoDatosRamas(Database& db, const DeclarationKey& key, const QStringList& nodos, const PasoBorrado& paso)
{
    // Runs each branch in turn inside one enclosing transaction.
    Transaction tx(db);
    for (const QString& n : nodos)
        eliminoDatosRama(db, key, n, paso);
    tx.commit();
}

QString tituloLista(const QString& cuit)
{
    // The spacing is part of the title text.
    return QStringLiteral("Datos de la Declaración Jurada") + QStringLiteral("                        C.U.I.T. ") + cuit +
           QStringLiteral("  ");
}

QString tituloPresentacion(const DeclarationKey& key)
{
    // Example: period 2 and year 2010 end the title with "2-2010".
    return QStringLiteral("Declaración Jurada          ") + QStringLiteral("  C.U.I.T. ") + key.cuit + QStringLiteral("             ") +
           QString::number(key.periodo) + u'-' + QString::number(key.anio);
}

QString tituloMultas(const QString& textoNodo, const DeclarationKey& key)
{
    return textoNodo + QStringLiteral("   C.U.I.T. ") + key.cuit + QStringLiteral("   ") + QString::number(key.periodo) + u'-' +
           QString::number(key.anio);
}

} // namespace velda
