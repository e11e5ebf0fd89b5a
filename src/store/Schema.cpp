/*
 * Describes the application tables as data and turns that description into SQLite DDL and report
 * queries. makeSchema builds the table list from shared key, address and contact column groups,
 * and applicationSchema keeps that one copy for findTable, createTableSql, buildSchema and
 * completoColumnas to read. columnSql is the one place a ColumnDef becomes SQL, so a new file and
 * a file brought up to date by ALTER TABLE get the same type, collation, checks and default. The
 * report queries join a detail table to Domicilio and to three lookup tables that this list does
 * not create.
 */
#include "Schema.h"

#include "Database.h"

#include <QStringList>

namespace velda {

namespace {
using T = ColumnType;

// Takes a by value and returns it grown, so chains of concat need no named temporaries.
std::vector<ColumnDef> concat(std::vector<ColumnDef> a, const std::vector<ColumnDef>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The declaration key as every declaration table stores it.
std::vector<ColumnDef> declarationKey()
{
    // The two text fields refuse "" and hold at most 11 and 1 characters; the five numeric fields
    // default to 0.
    return {{"Cuit", T::Text, 11, false},
            {"Actividad", T::Text, 1, false},
            {"Dj_TipoDJ", T::Integer, 0, true, "0"},
            {"Dj_NroRectif", T::Long, 0, true, "0"},
            {"Dj_Secuencia", T::Long, 0, true, "0"},
            {"Dj_Anio", T::Long, 0, true, "0"},
            {"Dj_Periodo", T::Integer, 0, true, "0"}};
}

// The declaration key and the detail record number, shared by the detail tables.
std::vector<ColumnDef> detailKey()
{
    return concat(declarationKey(), {{"Com_Codigo", T::Long, 0, true, "0"}});
}

const std::vector<ColumnDef>& addressColumns()
{
    // Built once on first call and returned by reference; Domicilio and both staging tables splice
    // it in.
    static const std::vector<ColumnDef> cols = {
        {"t_Calle", T::Text, 40, true},           {"n_Numero", T::Long, 0, true, "0"}, {"b_Sin_Numero", T::Long, 0, true, "0"},
        {"n_Ruta", T::Long, 0, true, "0"},        {"t_Km", T::Text, 6, true, "''"},    {"t_Torre", T::Text, 3, true, "''"},
        {"t_Piso", T::Text, 3, true, "''"},       {"t_Depto", T::Text, 4, true, "''"}, {"t_Manzana", T::Text, 3, true, "''"},
        {"n_Localidad", T::Text, 40, true, "''"},
    };
    return cols;
}

const std::vector<ColumnDef>& contactColumns()
{
    static const std::vector<ColumnDef> cols = {
        {"n_TelPref", T::Text, 5, true, "''"}, {"n_TelNro", T::Double, 0, true, "0"}, {"n_FaxPref", T::Text, 5, true, "''"},
        {"n_FaxNro", T::Double, 0, true, "0"}, {"t_Email", T::Text, 40, true, "''"},  {"t_Observacion", T::Text, 25, true, "''"},
    };
    return cols;
}

// The same seven names as declarationKey(), as plain names for primary keys; the two lists must
// stay in step.
const std::vector<const char*> kDeclarationKey = {"Cuit",         "Actividad", "Dj_TipoDJ", "Dj_NroRectif",
                                                  "Dj_Secuencia", "Dj_Anio",   "Dj_Periodo"};

std::vector<const char*> withKey(std::vector<const char*> key, const char* column)
{
    key.push_back(column);
    return key;
}

// Eight names: the declaration key followed by Com_Codigo.
const std::vector<const char*> kDetailKey = withKey(kDeclarationKey, "Com_Codigo");

std::vector<TableDef> makeSchema()
{
    // salesData and worksData hold no key columns, so one definition serves both the keyed detail
    // table and its unkeyed staging copy.
    const std::vector<ColumnDef> salesData = {
        {"Com_ApellidoNombre", T::Text, 50, true}, {"Com_TipoDocume", T::Long, 0, true, "0"},    {"Com_CUIT", T::Text, 13, true},
        {"Com_FechaEmision", T::DateTime},         {"Com_NroSucursal", T::Double, 0, true, "0"}, {"Com_NroEmision", T::Text, 13, true},
        {"Com_NroRemito", T::Text, 13, true},      {"Com_Importe", T::Double, 0, true, "0"},
    };
    // Entries giving only name and type, like the DateTime columns, keep size 0, allow empty text
    // and default to Null.
    const std::vector<ColumnDef> worksData = {
        {"Com_ApellidoNombre", T::Text, 50, true},
        {"Com_TipoDocume", T::Long, 0, true, "0"},
        {"Com_CUIT", T::Text, 13, true},
        {"Com_FechaInicio", T::DateTime},
        {"Com_FechaFin", T::DateTime},
        {"Com_PorcEjecucion", T::Long, 0, true, "0"},
        {"Com_SupCub", T::Long, 0, true, "0"},
        {"Com_SupSemiCub", T::Long, 0, true, "0"},
        {"Com_RegimenPH", T::Long, 0, true, "0"},
        {"Com_ExpedienteMun", T::Text, 12, true},
    };
    // Domicilio runs detail key, address type, address, district, postcode, province, contact,
    // then parcel fields and import date; its key adds Djd_TipoDomicilio, nine columns in all.
    std::vector<ColumnDef> domicilio = concat(detailKey(), {{"Djd_TipoDomicilio", T::Integer, 0, true, "0"}});
    domicilio = concat(domicilio, addressColumns());
    domicilio = concat(
        domicilio, {{"n_Partido", T::Long, 0, true, "0"}, {"n_CPostal", T::Long, 0, true, "0"}, {"n_Provincia", T::Integer, 0, true, "0"}});
    domicilio = concat(domicilio, contactColumns());
    domicilio = concat(domicilio, {{"n_NroPdo", T::Text, 3, true, "''"},
                                   {"n_NroPda", T::Text, 6, true, "''"},
                                   {"n_DigitoV", T::Integer, 0, true, "0"},
                                   {"Djd_FechaImportacion", T::DateTime}});

    // Staging rows: the record's data, then its address, without key columns.
    auto staging = [](std::vector<ColumnDef> data) {
        data = concat(data, addressColumns());
        data = concat(data, {{"n_Provincia", T::Integer, 0, true, "0"}, {"n_CPostal", T::Long, 0, true, "0"}});
        data = concat(data, contactColumns());
        // Staging keeps n_NroPdo_NroPda as one 10-character field, where Domicilio splits n_NroPdo
        // and n_NroPda.
        return concat(data, {{"n_NroPdo_NroPda", T::Text, 10, true, "''"}, {"n_Partido", T::Long, 0, true, "0"}});
    };

    // This order is creation order in buildSchema. A table with an empty key list gets no PRIMARY
    // KEY clause and none of its columns is forced NOT NULL.
    return {
        {"DatosCorralones", concat(detailKey(), salesData), kDetailKey},
        {"DatosEmpConstructoras", concat(detailKey(), worksData), kDetailKey},
        {"Domicilio", domicilio, withKey(kDetailKey, "Djd_TipoDomicilio")},
        {"DatosFirmante",
         {{"cuit", T::Text, 11, false},
          {"Fir_ApelliyNombre", T::Text, 30, false},
          {"Fir_Caracter", T::Long, 0, true, "0"},
          {"Fir_TipoDocume", T::Long, 0, true, "0"},
          {"Fir_NroDocume", T::Text, 13, false},
          {"Fir_Email", T::Text, 50, true}},
         {"cuit"}},
        {"DatosFormales", {{"Cuit", T::Text, 11, false}, {"Actividad", T::Text, 1, false}}, {}},
        {"ddjj",
         concat(declarationKey(), {{"Dj_FechaGenerada", T::DateTime},
                                   {"Dj_FechaVencimiento", T::DateTime},
                                   {"Dj_Generada", T::Text, 2, false},
                                   {"Dj_Hora", T::DateTime},
                                   // When a generated declaration was first changed after its
                                   // generation; Null while its archive holds all of it.
                                   {"Dj_Modificada", T::DateTime}}),
         kDeclarationKey},
        {"liqMulta",
         {{"cuit", T::Text, 13, false},
          {"Actividad", T::Text, 1, false},
          {"DJ_Anio", T::Integer, 0, true, "0"},
          {"DJ_Periodo", T::Integer, 0, true, "0"},
          {"DJ_TipoDJ", T::Long, 0, true, "0"},
          {"DJ_NroRectif", T::Long, 0, true, "0"},
          {"Tipo", T::Long, 0, true, "0"},
          {"Secuencia", T::Byte, 0, true, "0"},
          {"nroRes", T::Long, 0, true, "0"},
          {"caract", T::Long, 0, true, "0"},
          {"tipoExp", T::Long, 0, true, "0"},
          {"nroExp", T::Long, 0, true, "0"},
          {"añoExp", T::Integer, 0, true, "0"},
          {"alcance", T::Long, 0, true, "0"},
          {"doble", T::Text, 50, false},
          {"importe", T::Double, 0, true, "0"},
          {"fechaPago", T::DateTime},
          {"FechaProceso", T::DateTime}},
         {"cuit", "Actividad", "DJ_Anio", "DJ_Periodo", "DJ_TipoDJ", "DJ_NroRectif", "Tipo"}},
        {"Tmp_DatosCorralones", staging(salesData), {}},
        {"Tmp_DatosEmpConstructoras", staging(worksData), {}},
    };
}

// Only declared type names: SQLite derives affinity from them, so SMALLINT, INTEGER and TINYINT
// columns all take integer affinity.
QString declType(ColumnType t)
{
    switch (t) {
    case T::Text:
        return QStringLiteral("TEXT");
    case T::Integer:
        return QStringLiteral("SMALLINT");
    case T::Long:
        return QStringLiteral("INTEGER");
    case T::Byte:
        return QStringLiteral("TINYINT");
    case T::Double:
        return QStringLiteral("DOUBLE");
    case T::DateTime:
        return QStringLiteral("DATETIME");
    }
    return {};
}
} // namespace

const std::vector<TableDef>& applicationSchema()
{
    // Built on first call and kept for the rest of the run, so the pointers findTable returns stay
    // valid.
    static const std::vector<TableDef> schema = makeSchema();
    return schema;
}

const TableDef* findTable(const QString& name)
{
    // Linear search ignoring case; nullptr when no table matches.
    for (const TableDef& t : applicationSchema())
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

namespace {
QString columnSql(const TableDef& table, const ColumnDef& c)
{
    const QString name = QString::fromUtf8(c.name);
    QString col = QStringLiteral("\"%1\" %2").arg(name, declType(c.type));
    // A column gets NOT NULL only when it is in the table's primary key, matched without regard to
    // case.
    bool inKey = false;
    for (const char* k : table.primaryKey)
        inKey = inKey || name.compare(QString::fromUtf8(k), Qt::CaseInsensitive) == 0;
    if (inKey)
        col += QStringLiteral(" NOT NULL");
    if (c.type == T::Text) {
        // Text compares without regard to case, as the stored files always did.
        col += QStringLiteral(" COLLATE NOCASE");
        // The constraint names carry table and column, and SQLite names a failing CHECK by them;
        // for ddjj's Cuit this adds CONSTRAINT "largo:ddjj.Cuit" CHECK (length("Cuit") <= 11).
        col +=
            QStringLiteral(" CONSTRAINT \"largo:%1.%2\" CHECK (length(\"%2\") <= %3)").arg(QString::fromUtf8(table.name), name).arg(c.size);
        if (!c.allowEmpty)
            col += QStringLiteral(" CONSTRAINT \"vacio:%1.%2\" CHECK (\"%2\" <> '')").arg(QString::fromUtf8(table.name), name);
    }
    // The literal goes in as written: "0" gives DEFAULT 0 and "''" an empty string; with none, an
    // omitted value stays Null.
    if (c.defaultValue)
        col += QStringLiteral(" DEFAULT ") + QString::fromUtf8(c.defaultValue);
    return col;
}
} // namespace

QString createTableSql(const TableDef& table)
{
    QStringList parts;
    for (const ColumnDef& c : table.columns)
        parts << columnSql(table, c);
    // DatosFirmante, for example, yields its six column lines then CONSTRAINT PrimaryKey PRIMARY
    // KEY ("cuit"); DatosFormales, with no key, ends at its last column.
    if (!table.primaryKey.empty()) {
        QStringList key;
        for (const char* k : table.primaryKey)
            key << u'"' + QString::fromUtf8(k) + u'"';
        parts << QStringLiteral("CONSTRAINT PrimaryKey PRIMARY KEY (%1)").arg(key.join(u", "));
    }
    return QStringLiteral("CREATE TABLE \"%1\" (\n  %2\n)").arg(QString::fromUtf8(table.name), parts.join(QStringLiteral(",\n  ")));
}

void completoColumnas(Database& db)
{
    // Statements are gathered first so a file already complete opens no transaction.
    std::vector<QString> faltan;
    for (const TableDef& t : applicationSchema()) {
        const QStringList hay = db.columns(QString::fromUtf8(t.name));
        // A column counts as present when its name matches without regard to case; type and
        // constraints are not compared.
        for (const ColumnDef& c : t.columns)
            if (!hay.contains(QString::fromUtf8(c.name), Qt::CaseInsensitive))
                faltan.push_back(QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN %2").arg(QString::fromUtf8(t.name), columnSql(t, c)));
    }
    if (faltan.empty())
        return;
    // All additions share one transaction, and commit is reached only after every ALTER ran.
    Transaction tx(db);
    for (const QString& sql : faltan)
        db.execute(sql);
    tx.commit();
}

void buildSchema(Database& db)
{
    Transaction tx(db);
    for (const TableDef& t : applicationSchema())
        db.execute(createTableSql(t));
    // The version is set before commit, in the same transaction as the tables.
    db.execute(QStringLiteral("PRAGMA user_version = %1").arg(kVersionEsquema));
    tx.commit();
}

namespace {
// The 22 non-key Domicilio columns the reports show; the detail key, address type and import date
// are left out.
const char* kAddressColumns[] = {"t_Calle",       "n_Numero",  "b_Sin_Numero", "n_Ruta",      "t_Km",      "t_Torre",
                                 "t_Piso",        "t_Depto",   "t_Manzana",    "n_Localidad", "n_Partido", "n_CPostal",
                                 "n_Provincia",   "n_TelPref", "n_TelNro",     "n_FaxPref",   "n_FaxNro",  "t_Email",
                                 "t_Observacion", "n_NroPdo",  "n_NroPda",     "n_DigitoV"};

QString reportQuery(const char* detail, bool withClass)
{
    const QString d = QString::fromUtf8(detail);
    QStringList cols;
    // Every column of the detail table, qualified by its table, in schema order.
    for (const ColumnDef& c : findTable(d)->columns)
        cols << d + u'.' + QString::fromUtf8(c.name);
    for (const char* c : kAddressColumns)
        cols << QStringLiteral("Domicilio.") + QString::fromUtf8(c);
    // Partido.Descrip is renamed so it does not share the name descrip with TipoDocumento.descrip,
    // which Columns would resolve to the first.
    cols << QStringLiteral("TipoDocumento.descrip") << QStringLiteral("Provincias.Provincia")
         << QStringLiteral("Partido.Descrip AS Partido_Descrip");
    if (withClass)
        cols << QStringLiteral("TipoDocumento.idTipoClaveDoc");
    QStringList join;
    // The join matches all eight detail key columns, so each detail row meets only its own address
    // rows.
    for (const char* k : {"Com_Codigo", "Dj_Periodo", "Dj_Anio", "Dj_Secuencia", "Dj_NroRectif", "Dj_TipoDJ", "Actividad", "Cuit"})
        join << QStringLiteral("%1.%2 = Domicilio.%2").arg(d, QString::fromUtf8(k));
    // Inner joins drop a detail row lacking an address, province, district or document type match;
    // the WHERE then keeps document types with idTipoClaveDoc 1.
    return QStringLiteral("SELECT %1 FROM ((((%2 INNER JOIN Domicilio ON %3) "
                          "INNER JOIN Provincias ON Domicilio.n_Provincia = Provincias.Codigo) "
                          "INNER JOIN Partido ON Domicilio.n_Partido = Partido.Partido) "
                          "INNER JOIN TipoDocumento ON TipoDocumento.IdTipoDoc = %2.Com_TipoDocume) "
                          "WHERE TipoDocumento.idTipoClaveDoc = 1")
        .arg(cols.join(QStringLiteral(", ")), d, join.join(QStringLiteral(" AND ")));
}
} // namespace

QString corralonesQuerySql()
{
    return reportQuery("DatosCorralones", false);
}
// Only the works report also selects TipoDocumento.idTipoClaveDoc.
QString empConstQuerySql()
{
    return reportQuery("DatosEmpConstructoras", true);
}

} // namespace velda
