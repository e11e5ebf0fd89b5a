/*
 * Tests the declaration copy logic of declarations/Copia directly against the database. The
 * functions covered are tablasDeclaracion, copioDeclaracion, proximaRectificativa, estadoNodo and
 * eliminoDeclaracion. The Copia fixture fills each column of every declaration table with its own
 * value, so a misplaced column shows. It reads rows by key, ignoring dashes in the CUIT, and
 * snapshots every table to prove that refused or failed copies change nothing. Parameterised cases
 * fix the numbering rule, and further cases cover refusals and failures half way through a copy.
 */
#include "Fixture.h"

#include "declarations/Copia.h"
#include "store/Schema.h"

using namespace velda;
using namespace velda::test;

namespace {

// The tables that hang from a declaration; snapshot and the column-by-column comparison walk them
// in this order.
const QStringList kTablas = {QStringLiteral("DatosCorralones"), QStringLiteral("DatosEmpConstructoras"), QStringLiteral("ddjj"),
                             QStringLiteral("Domicilio"), QStringLiteral("liqMulta")};

// Case-insensitive, because the same column is spelled with different case in SQL, for example
// DJ_TipoDJ and Dj_TipoDJ.
bool esColumna(const QString& c, const char* name)
{
    return c.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

class Copia : public DeclFixture {
protected:
    // Every column of the row gets its own value, different from its
    // neighbours', so that a column written into the wrong place shows.
    void fillRow(const QString& table, const DeclarationKey& k, int fila, const QString& cuitForm)
    {
        // Columns come from the schema definition, so a column added to the schema is filled and
        // compared with no change here.
        const TableDef* def = findTable(table);
        ASSERT_NE(nullptr, def) << table.toStdString();
        QStringList cols;
        QStringList marks;
        QVariantList values;
        int n = 0;
        for (const ColumnDef& c : def->columns) {
            const QString name = QString::fromUtf8(c.name);
            ++n;
            QVariant v;
            // Key columns get the key's values. Dj_Generada is set to "Si" so that the copy's
            // reset to "No" shows. Other values depend on type, column position n and row fila.
            // Text is a letter plus fila*100+n, cut to the column size: n=3, fila=2 gives "d203".
            // A double with n=3, fila=2 is 2003.25; the fraction shows truncation to an integer.
            // The same pair gives the date 2006-04-03 10:03:00 and the byte 23.
            if (esColumna(name, "cuit"))
                v = cuitForm;
            else if (esColumna(name, "Actividad"))
                v = k.actividad;
            else if (esColumna(name, "Dj_TipoDJ"))
                v = k.tipo;
            else if (esColumna(name, "Dj_NroRectif"))
                v = k.rectif;
            else if (esColumna(name, "Dj_Anio"))
                v = k.anio;
            else if (esColumna(name, "Dj_Periodo"))
                v = k.periodo;
            else if (esColumna(name, "Dj_Generada"))
                v = QStringLiteral("Si");
            else if (c.type == ColumnType::Text)
                v = QStringLiteral("%1%2").arg(QChar(u'a' + n % 26)).arg(fila * 100 + n).left(c.size);
            else if (c.type == ColumnType::Double)
                v = fila * 1000 + n + 0.25;
            else if (c.type == ColumnType::DateTime)
                v = QStringLiteral("2006-%1-%2 10:%3:00")
                        .arg(1 + n % 12, 2, 10, QChar(u'0'))
                        .arg(1 + fila % 28, 2, 10, QChar(u'0'))
                        .arg(n, 2, 10, QChar(u'0'));
            else if (c.type == ColumnType::Byte)
                v = 10 * fila + n;
            else
                v = fila * 1000 + n; // Dj_Secuencia, Com_Codigo and Tipo included: kept unchanged
            // Names are quoted, so mixed-case or reserved names still work in the INSERT.
            cols << u'"' + name + u'"';
            marks << QStringLiteral("?");
            values << v;
        }
        // One INSERT per row, with a placeholder bound for each column.
        app().execute(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u',')), values);
    }
    // A declaration with two rows in every table that hangs from it.
    void fillAll(const DeclarationKey& k)
    {
        // One ddjj row, two rows in each detail table, and two fines. Fine 1 stores the CUIT with
        // dashes and fine 2 without, so the copy must carry both forms.
        fillRow(QStringLiteral("ddjj"), k, 1, k.cuit);
        for (int fila = 1; fila <= 2; ++fila) {
            fillRow(QStringLiteral("DatosCorralones"), k, fila, k.cuit);
            fillRow(QStringLiteral("DatosEmpConstructoras"), k, fila, k.cuit);
            fillRow(QStringLiteral("Domicilio"), k, fila, k.cuit);
        }
        fillRow(QStringLiteral("liqMulta"), k, 1, kCuitGuiones);
        fillRow(QStringLiteral("liqMulta"), k, 2, k.cuit);
    }
    Rows rows(const QString& table, const DeclarationKey& k)
    {
        // replace() strips dashes so both CUIT forms match the key. ORDER BY rowid pairs each
        // origin row with its copy in insertion order.
        return app().query(QStringLiteral("SELECT * FROM \"%1\" WHERE replace(cuit,'-','')=? AND Actividad=? AND Dj_TipoDJ=? AND "
                                          "Dj_NroRectif=? AND Dj_Anio=? AND Dj_Periodo=? ORDER BY rowid")
                               .arg(table),
                           {k.cuit, k.actividad, k.tipo, k.rectif, k.anio, k.periodo});
    }
    // Every row of every table, to prove that a refused or failed copy changed nothing.
    QStringList snapshot()
    {
        // Null is written as "<null>" so it is not confused with empty text.
        QStringList all;
        for (const QString& t : kTablas)
            for (const Row& r : app().query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t))) {
                QStringList cells;
                for (const QVariant& v : r.values())
                    cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                all << t + u':' + cells.join(u'|');
            }
        return all;
    }
    // Activity C, period 2006-3 unless given.
    DeclarationKey key(int tipo, int rectif, int anio = 2006, int periodo = 3)
    {
        return DeclarationKey{kCuit, QStringLiteral("C"), tipo, rectif, anio, periodo};
    }
};

// Only the set of tables is compared, case-insensitively; their order is free.
TEST_F(Copia, TablesAreTheDeclarationTables)
{
    QStringList got = tablasDeclaracion(app());
    EXPECT_EQ(kTablas.size(), got.size()) << got.join(u',').toStdString();
    for (const QString& t : kTablas)
        EXPECT_TRUE(got.contains(t, Qt::CaseInsensitive)) << t.toStdString();
}

// The copy compared column by column with its origin: only the type and number
// change, and the declaration row starts not generated (nor changed since).
TEST_F(Copia, EveryColumnLandsInItsOwnPlace)
{
    const DeclarationKey origen = key(kTipoRectificativa, 1);
    fillAll(origen);
    // The neighbour shares year and period, so the copy must also filter on type and number to
    // leave it behind.
    fillAll(key(1, 0)); // a neighbour that must not come along
    const DeclarationKey destino = copioDeclaracion(app(), origen);
    EXPECT_EQ(key(kTipoRectificativa, 2), destino);

    for (const QString& t : kTablas) {
        SCOPED_TRACE(t.toStdString());
        const Rows antes = rows(t, origen);
        const Rows despues = rows(t, destino);
        // A non-empty origin keeps the comparison from passing with nothing to compare.
        ASSERT_FALSE(antes.empty());
        ASSERT_EQ(antes.size(), despues.size());
        for (size_t i = 0; i < antes.size(); ++i) {
            const QStringList& cols = antes[i].columns().names();
            for (int c = 0; c < cols.size(); ++c) {
                SCOPED_TRACE(cols[c].toStdString());
                // Values are compared by position, relying on SELECT * giving the same column
                // order for origin and copy.
                const QVariant got = despues[i].value(c);
                if (esColumna(cols[c], "Dj_TipoDJ"))
                    EXPECT_EQ(kTipoRectificativa, got.toInt());
                else if (esColumna(cols[c], "Dj_NroRectif"))
                    EXPECT_EQ(2, got.toInt());
                else if (esColumna(cols[c], "Dj_Generada"))
                    EXPECT_EQ(QStringLiteral("No"), got.toString());
                else if (esColumna(cols[c], "Dj_FechaGenerada") || esColumna(cols[c], "Dj_Hora") ||
                         esColumna(cols[c], "Dj_FechaVencimiento") || esColumna(cols[c], "Dj_Modificada"))
                    EXPECT_TRUE(got.isNull()) << got.toString().toStdString();
                else
                    EXPECT_EQ(antes[i].value(c), got)
                        << antes[i].value(c).toString().toStdString() << " / " << got.toString().toStdString();
            }
        }
    }
    // The copy is a declaration like any other: the list shows it, deleting it takes all its rows.
    EXPECT_EQ(QStringLiteral("vacio"), estadoNodo(app(), destino, QStringLiteral("liq")));
    // Deleting the copy removes its rows from every table. The origin's two fines stay.
    eliminoDeclaracion(app(), destino);
    for (const QString& t : kTablas)
        EXPECT_EQ(0, count(t, destino)) << t.toStdString();
    EXPECT_EQ(2, count(QStringLiteral("liqMulta"), origen));
}

// existentes are written as ddjj rows; esperado is the number the copy must get.
struct Numeracion {
    const char* name;
    std::vector<DeclarationKey> existentes; // the first one is copied
    int esperado;
};

// Prints the case name in the test log.
void PrintTo(const Numeracion& n, std::ostream* os)
{
    *os << n.name;
}

class CopiaNumeracion : public Copia, public ::testing::WithParamInterface<Numeracion> {};

TEST_P(CopiaNumeracion, NextNumberOverAllTypesOfThePeriod)
{
    const Numeracion& n = GetParam();
    // Minimal ddjj rows: only the key, sequence 0 and not generated.
    for (const DeclarationKey& k : n.existentes)
        app().execute(QStringLiteral("INSERT INTO ddjj (cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                                     "Dj_Generada) VALUES (?,?,?,?,0,?,?,'No')"),
                      {k.cuit, k.actividad, k.tipo, k.rectif, k.anio, k.periodo});
    const DeclarationKey origen = n.existentes.front();
    // The number reported beforehand is the one the copy then takes.
    EXPECT_EQ(n.esperado, proximaRectificativa(app(), origen));
    const DeclarationKey destino = copioDeclaracion(app(), origen);
    EXPECT_EQ(n.esperado, destino.rectif);
    EXPECT_EQ(kTipoRectificativa, destino.tipo);
    EXPECT_EQ(1, count(QStringLiteral("ddjj"), destino));
}

// Type 1, number 0, activity C, 2006-3; con gives a variant with another type and number.
const DeclarationKey kC{kCuit, QStringLiteral("C"), 1, 0, 2006, 3};
DeclarationKey con(DeclarationKey k, int tipo, int rectif)
{
    k.tipo = tipo;
    k.rectif = rectif;
    return k;
}

// Results: type 1 number 0 alone gives 1, and type 1 number 4 gives 5. Existing 1 and 3 give 4, so
// the gap at 2 is not reused. A type 3 numbered 6 gives 7, so every type counts. Number 8 in
// another period, year or activity is ignored, giving 1.
INSTANTIATE_TEST_SUITE_P(Casos, CopiaNumeracion,
                         ::testing::Values(Numeracion{"soloOriginal", {kC}, 1}, Numeracion{"originalConNumero", {con(kC, 1, 4)}, 5},
                                           Numeracion{"rectificativa1", {con(kC, 2, 1), kC}, 2},
                                           Numeracion{"huecoNoSeReusa", {kC, con(kC, 2, 1), con(kC, 2, 3)}, 4},
                                           Numeracion{"cuentanTodosLosTipos", {kC, con(kC, 3, 6)}, 7},
                                           Numeracion{"otrosPeriodosYActividadNoCuentan",
                                                      {kC, DeclarationKey{kCuit, QStringLiteral("C"), 2, 8, 2006, 2},
                                                       DeclarationKey{kCuit, QStringLiteral("C"), 2, 8, 2007, 3},
                                                       DeclarationKey{kCuit, QStringLiteral("E"), 2, 8, 2006, 3}},
                                                      1}),
                         [](const auto& info) { return std::string(info.param.name); });

// prepara writes the case's rows and returns the origin. nroDestino, when given, asks for that
// destination number; mensaje is the expected refusal text.
struct Rechazo {
    const char* name;
    std::function<DeclarationKey()> prepara; // returns the origin
    std::optional<int> nroDestino;
    QString mensaje;
};

TEST_F(Copia, RefusalsLeaveEverythingAsItWas)
{
    const QString destinoExiste = QStringLiteral("La declaración jurada destino ya existe. Si usted desea sobreescribirla por favor "
                                                 "primero elimine la misma a través de las opciones del formulario anterior.");
    const Rechazo casos[] = {
        {"multas",
         [this] {
             // Fines (kTipoMultas) are never copied.
             const DeclarationKey k = add(2006, 3, kTipoMultas);
             fillFine(k, kCuit);
             return k;
         },
         std::nullopt, QStringLiteral("No puede copiar MULTAS.")},
        {"origenInexistente", [this] { return key(1, 0, 2007, 1); }, std::nullopt, QStringLiteral("La declaración jurada no existe.")},
        {"destinoExiste",
         [this] {
             // Rectification 1 exists, and the case asks for number 1 explicitly.
             add(2006, 3, kTipoRectificativa, 1);
             return add(2006, 3, 1);
         },
         1, destinoExiste},
        {"filasSueltasBajoElDestino",
         [this] {
             const DeclarationKey k = add(2006, 3, 1);
             fillDetail(k);
             // No ddjj row exists for rectification 1, yet its detail rows make the next number's
             // destination count as taken.
             fillDetail(key(kTipoRectificativa, 1)); // rows left without their declaration
             return k;
         },
         std::nullopt, destinoExiste},
        {"multaSueltaConGuiones",
         [this] {
             const DeclarationKey k = add(2006, 3, 1);
             // The stray fine is stored with dashes and is still found under the destination key.
             fillFine(key(kTipoRectificativa, 1), kCuitGuiones);
             return k;
         },
         std::nullopt, destinoExiste},
        {"sinNumerosLibres",
         [this] {
             // The highest allowed number is taken, so no higher one is left.
             add(2006, 3, kTipoRectificativa, kRectifMaxima);
             return add(2006, 3, 1);
         },
         std::nullopt, QStringLiteral("No quedan números de rectificativa libres para el período 3-2006.")},
        {"registroMasAllaDelLimite",
         [this] {
             const DeclarationKey k = add(2006, 3, 1);
             // One row numbered 100000 exceeds the 99999 limit, and the message quotes both
             // figures.
             fillDetail(k, 100000); // stored by an older version, or by hand
             return k;
         },
         std::nullopt,
         QStringLiteral("No se puede copiar la declaración jurada. Una declaración jurada admite hasta 99.999 registros. Esta tiene 1 "
                        "registro(s), numerados hasta el 100.000.")},
    };
    for (const Rechazo& c : casos) {
        SCOPED_TRACE(c.name);
        // Empties ddjj, DatosCorralones, Domicilio and liqMulta, so rows from the previous case
        // cannot change this one.
        app().execute(QStringLiteral("DELETE FROM ddjj; DELETE FROM DatosCorralones; DELETE FROM Domicilio; DELETE FROM liqMulta"));
        const DeclarationKey origen = c.prepara();
        const QStringList antes = snapshot();
        try {
            // Without nroDestino, the copy picks the next free number itself.
            if (c.nroDestino)
                copioDeclaracion(app(), origen, *c.nroDestino);
            else
                copioDeclaracion(app(), origen);
            ADD_FAILURE() << "copied";
        } catch (const Error& e) {
            // Refusals are rule errors, with their message shown as is.
            EXPECT_EQ(err::Rule, e.kind());
            EXPECT_EQ(c.mensaje, e.message());
        }
        EXPECT_EQ(antes, snapshot());
        // No transaction may remain open after a refusal.
        EXPECT_FALSE(app().inTransaction());
    }
}

// A failure half way, by the engine or by a cancel, leaves no trace of the
// destination, and the next copy works.
TEST_F(Copia, FailureHalfWayLeavesNoTrace)
{
    struct Caso {
        const char* name;
        bool trigger;
        // Steps are numbered by hechas; 0 never matches, so that case is never cancelled.
        int cancelaEn; // table number whose step answers "stop"; 0 never
    };
    const Caso casos[] = {
        {"errorDelMotorEnDomicilio", true, 0},
        {"canceladaTrasLaDeclaracion", false, 3},
    };
    // The origin has two detail rows, a fine with a dashed CUIT, and is marked generated.
    const DeclarationKey origen = add(2006, 3, 1);
    fillDetail(origen, 1);
    fillDetail(origen, 2);
    fillFine(origen, kCuitGuiones);
    markGenerated(origen);
    const DeclarationKey destino = key(kTipoRectificativa, 1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        // A temporary trigger aborts every Domicilio insert, so the engine fails after earlier
        // tables were written.
        if (c.trigger)
            app().execute(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON Domicilio "
                                         "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
        const QStringList antes = snapshot();
        QStringList pasos;
        try {
            // The callback records each table and returns false, meaning stop, when hechas equals
            // cancelaEn. The cancelled case therefore stops at step 3.
            copioDeclaracion(app(), origen, [&](const QString& tabla, int hechas, int total) {
                pasos << tabla;
                EXPECT_EQ(kTablas.size(), total);
                return hechas != c.cancelaEn;
            });
            ADD_FAILURE() << "copied";
        } catch (const Error& e) {
            if (c.trigger)
                EXPECT_NE(err::Rule, e.kind()) << e.message().toStdString();
            else
                EXPECT_EQ(QStringLiteral("La copia fue cancelada; no se copió ningún dato."), e.message());
        }
        // At least two steps ran, so writes had begun before the failure and were undone.
        EXPECT_GE(pasos.size(), 2) << "failed before anything was copied";
        EXPECT_EQ(antes, snapshot());
        for (const QString& t : kTablas)
            EXPECT_EQ(0, count(t, destino)) << t.toStdString();
        EXPECT_FALSE(app().inTransaction());
        // The trigger is dropped so the next case and the final copy can write to Domicilio.
        if (c.trigger)
            app().execute(QStringLiteral("DROP TRIGGER falla"));
    }
    // After both failures, the copy still gets rectification 1, so the failed attempts took no
    // number.
    EXPECT_EQ(destino, copioDeclaracion(app(), origen));
    EXPECT_EQ(2, count(QStringLiteral("Domicilio"), destino));
    // One fine is copied, and it keeps the dashed CUIT it was stored with.
    EXPECT_EQ(1, count(QStringLiteral("liqMulta"), destino));
    // The fine keeps the form of CUIT it was stored with.
    EXPECT_EQ(kCuitGuiones, app().scalar(QStringLiteral("SELECT cuit FROM liqMulta WHERE DJ_TipoDJ=2")).toString());
}

} // namespace
