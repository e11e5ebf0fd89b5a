/*
 * Tests the declaration store against a live application database built by DeclFixture. The
 * operations covered are adding a declaration, refusing a duplicate within one activity, listing
 * rows in a chosen order, deleting a whole declaration with its dependent rows, clearing one tree
 * branch, and reading node states. Each test builds its rows through the fixture helpers and then
 * reads the tables back with plain SQL counts. The failure tests install a temporary trigger that
 * aborts any DELETE on Domicilio, so a passing test shows that earlier steps in the same delete
 * were undone.
 */
#include "Fixture.h"

#include "forms/General.h"

using namespace velda;
using namespace velda::test;

namespace {

using Store = DeclFixture;

// Turns each row returned by cargoLista into "year-period-type-rectif-generated", for example
// "2006-3-1-0-Si", so a whole list and its order can be compared in one assertion. The order
// argument is passed straight through as the sort state, with kColAnio by default.
QStringList listed(Database& db, const QString& cuit, const QString& act, int order = kColAnio)
{
    QStringList out;
    for (const FilaDDJJ& f : cargoLista(db, cuit, act, order))
        out << QStringLiteral("%1-%2-%3-%4-%5").arg(f.key.anio).arg(f.key.periodo).arg(f.key.tipo).arg(f.key.rectif).arg(f.generada);
    return out;
}

// The key returned by add(2006, 1, 1) is cuit, activity "C" from the fixture's agent, type 1,
// rectif 0, year 2006 and period 1. This matches the field order cuit, actividad, tipo, rectif,
// anio, periodo. A new row starts as not generated, with sequence 0 and no generation date.
TEST_F(Store, AddStoresNotGeneratedRow)
{
    const DeclarationKey k = add(2006, 1, 1);
    EXPECT_EQ((DeclarationKey{kCuit, QStringLiteral("C"), 1, 0, 2006, 1}), k);
    const Row r = app().query(QStringLiteral("SELECT * FROM ddjj")).front();
    EXPECT_EQ(QStringLiteral("No"), r.text(u"Dj_Generada"));
    EXPECT_EQ(0, r.integer(u"Dj_Secuencia"));
    EXPECT_TRUE(r.isNull(u"Dj_FechaGenerada"));
}

// Uniqueness is checked within one activity. The same year, period, type and rectif are refused
// under "C" with a DuplicateKey error, but accepted once the agent's activity changes.
TEST_F(Store, DuplicateRefusedOtherActivityAccepted)
{
    add(2006, 1, 2, 1);
    try {
        add(2006, 1, 2, 1);
        FAIL() << "duplicate accepted";
    } catch (const Error& e) {
        EXPECT_EQ(QStringLiteral("La declaración jurada ya existe."), e.message());
        EXPECT_EQ(err::DuplicateKey, e.kind());
    }
    // Switches the session's agent to activity "E". add reads s().agent, so the next row is filed
    // under "E", and each activity's list then shows only its own row.
    guardoActividad(s().db, s().agent, QStringLiteral("E"));
    add(2006, 1, 2, 1);
    EXPECT_EQ(QStringList{QStringLiteral("2006-1-2-1-No")}, listed(app(), kCuit, QStringLiteral("C")));
    EXPECT_EQ(QStringList{QStringLiteral("2006-1-2-1-No")}, listed(app(), kCuit, QStringLiteral("E")));
}

TEST_F(Store, RefusedCheckStoresNothing)
{
    // Period 2005-2 is earlier than 2005-3, so validation throws before anything is inserted and
    // the table stays empty. 2005-3 is the first period that is accepted.
    EXPECT_THROW(add(2005, 2, 1), Error);
    EXPECT_EQ(0, app().scalar(QStringLiteral("SELECT count(*) FROM ddjj")).toInt());
    add(2005, 3, 1);
    EXPECT_EQ(1, app().scalar(QStringLiteral("SELECT count(*) FROM ddjj")).toInt());
}

// The default order sorts by year, then period, then type: 2006-1-1, 2006-1-3, 2006-3-1, 2007-1-1.
// With -kColGenerada the expected list puts the generated row ("Si") first, and the rest keep year
// order.
TEST_F(Store, ListOrderAndUnknownTypeLeftOut)
{
    add(2007, 1, 1);
    const DeclarationKey g = add(2006, 3, 1);
    add(2006, 1, 3);
    add(2006, 1, 1);
    markGenerated(g);
    // Inserts a type 9 row directly, bypassing validation. Both expected lists below leave this
    // row out.
    app().execute(
        QStringLiteral("INSERT INTO ddjj (cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, Dj_Generada) "
                       "VALUES (?, 'C', 9, 0, 0, 2006, 2, 'No')"),
        {kCuit});
    EXPECT_EQ((QStringList{QStringLiteral("2006-1-1-0-No"), QStringLiteral("2006-1-3-0-No"), QStringLiteral("2006-3-1-0-Si"),
                           QStringLiteral("2007-1-1-0-No")}),
              listed(app(), kCuit, QStringLiteral("C")));
    EXPECT_EQ((QStringList{QStringLiteral("2006-3-1-0-Si"), QStringLiteral("2006-1-1-0-No"), QStringLiteral("2006-1-3-0-No"),
                           QStringLiteral("2007-1-1-0-No")}),
              listed(app(), kCuit, QStringLiteral("C"), -kColGenerada));
    const auto rows = cargoLista(app(), kCuit, QStringLiteral("C"));
    // In the default order g (2006-3-1) sits at index 2, so buscoFila returns 2. Its descrip is
    // the type's description, "Original".
    EXPECT_EQ(2, buscoFila(rows, g));
    EXPECT_EQ(QStringLiteral("Original"), rows[2].descrip);
    const Condition c = condicionDeclaracion(g);
    // condicionDeclaracion gives an SQL fragment and its bound parameters. Appended to a WHERE
    // clause they must match exactly the one row for g.
    EXPECT_EQ(1, app().scalar(QStringLiteral("SELECT count(*) FROM ddjj WHERE ") + c.sql, c.params).toInt());
}

TEST_F(Store, DeleteLeavesNoRowInAnyTable)
{
    const DeclarationKey k = add(2006, 2, 1);
    const DeclarationKey other = add(2006, 3, 1);
    fillDetail(k);
    fillDetail(other);
    // k gets fines stored under both CUIT forms, plain and hyphenated. count strips hyphens, so
    // both are expected to go with k, while the other declaration's single hyphenated fine stays.
    fillFine(k, kCuit, 1);
    fillFine(k, kCuitGuiones, 2);
    fillFine(other, kCuitGuiones, 1);
    QStringList visited;
    // The callback receives each table name the delete visits. The expected list, in alphabetical
    // order, includes datosempconstructoras even though this test put no rows there.
    eliminoDeclaracion(app(), k, [&](const QString& t) { visited << t.toLower(); });
    EXPECT_EQ((QStringList{QStringLiteral("datoscorralones"), QStringLiteral("datosempconstructoras"), QStringLiteral("ddjj"),
                           QStringLiteral("domicilio"), QStringLiteral("liqmulta")}),
              visited);
    for (const QString& t :
         {QStringLiteral("ddjj"), QStringLiteral("DatosCorralones"), QStringLiteral("Domicilio"), QStringLiteral("liqMulta")}) {
        EXPECT_EQ(0, count(t, k)) << t.toStdString();
        EXPECT_EQ(1, count(t, other)) << t.toStdString();
    }
    EXPECT_FALSE(existeDeclaracion(app(), k));
}

TEST_F(Store, FailureMidDeleteRollsBackAll)
{
    const DeclarationKey k = add(2006, 2, 1);
    fillDetail(k);
    fillFine(k, kCuitGuiones);
    // Domicilio comes after DatosCorralones and ddjj in the engine's order.
    app().execute(QStringLiteral("CREATE TEMP TRIGGER no_borrar BEFORE DELETE ON Domicilio BEGIN SELECT RAISE(ABORT, 'bloqueado'); END"));
    // The trigger aborts the Domicilio delete, which runs after the DatosCorralones and ddjj
    // deletes. Every table still holding its one row shows that all of it rolled back, and
    // inTransaction() being false shows that the transaction was closed.
    EXPECT_THROW(eliminoDeclaracion(app(), k), Error);
    for (const QString& t :
         {QStringLiteral("ddjj"), QStringLiteral("DatosCorralones"), QStringLiteral("Domicilio"), QStringLiteral("liqMulta")})
        EXPECT_EQ(1, count(t, k)) << t.toStdString();
    EXPECT_FALSE(app().inTransaction());
}

// A fresh declaration reports "vacio" for every node. After detail rows and the generated mark,
// consu and liq report "lleno". A fine makes mul "lleno" on the fines declaration, while main
// stays "vacio" whatever data exists.
TEST_F(Store, NodeStates)
{
    const DeclarationKey k = add(2006, 2, 1);
    const DeclarationKey m = add(2006, 2, 3);
    EXPECT_EQ(QStringLiteral("vacio"), estadoNodo(app(), k, QStringLiteral("consu")));
    EXPECT_EQ(QStringLiteral("vacio"), estadoNodo(app(), k, QStringLiteral("liq")));
    EXPECT_EQ(QStringLiteral("vacio"), estadoNodo(app(), m, QStringLiteral("mul")));
    fillDetail(k);
    markGenerated(k);
    fillFine(m, kCuitGuiones);
    EXPECT_EQ(QStringLiteral("lleno"), estadoNodo(app(), k, QStringLiteral("consu")));
    EXPECT_EQ(QStringLiteral("lleno"), estadoNodo(app(), k, QStringLiteral("liq")));
    EXPECT_EQ(QStringLiteral("lleno"), estadoNodo(app(), m, QStringLiteral("mul")));
    EXPECT_EQ(QStringLiteral("vacio"), estadoNodo(app(), k, QStringLiteral("main")));
}

// One branch-deletion case. nodo is the node name passed to eliminoDatosRama, the *Left fields are
// the rows of k expected to survive in each table, and generada is the expected Dj_Generada
// afterwards.
struct BranchCase {
    const char* name;
    const char* nodo;
    int detailLeft;
    int addressLeft;
    QString generada;
    int finesLeft;
};
// Shown by its name in the test log, not as raw bytes.
void PrintTo(const BranchCase& c, std::ostream* os)
{
    *os << c.name;
}

class Branch : public DeclFixture, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(Branch, DeletesItsDataOnly)
{
    const BranchCase& c = GetParam();
    // Both declarations are detailed and generated, and k also carries two fines, one under each
    // CUIT form. Each case can therefore show exactly which of k's data its branch removes and
    // that the other declaration is untouched.
    const DeclarationKey k = add(2006, 2, 1);
    const DeclarationKey other = add(2006, 3, 1);
    fillDetail(k);
    fillDetail(other);
    fillFine(k, kCuit, 1);
    fillFine(k, kCuitGuiones, 2);
    markGenerated(k);
    markGenerated(other);
    eliminoDatosRama(app(), k, QString::fromLatin1(c.nodo));
    EXPECT_EQ(c.detailLeft, count(QStringLiteral("DatosCorralones"), k));
    EXPECT_EQ(c.addressLeft, count(QStringLiteral("Domicilio"), k));
    EXPECT_EQ(c.finesLeft, count(QStringLiteral("liqMulta"), k));
    const Condition cond = condicionDeclaracion(k);
    const Row r = app().query(QStringLiteral("SELECT * FROM ddjj WHERE ") + cond.sql, cond.params).front();
    EXPECT_EQ(c.generada, r.text(u"Dj_Generada"));
    // When generation is reset to "No", the generation date, time and due date must all become
    // NULL. When it stays "Si", they keep the values markGenerated wrote.
    const bool reset = c.generada == u"No";
    EXPECT_EQ(reset, r.isNull(u"Dj_FechaGenerada"));
    EXPECT_EQ(reset, r.isNull(u"Dj_Hora"));
    EXPECT_EQ(reset, r.isNull(u"Dj_FechaVencimiento"));
    // The other declaration keeps everything.
    EXPECT_EQ(1, count(QStringLiteral("DatosCorralones"), other));
    EXPECT_EQ(1, count(QStringLiteral("Domicilio"), other));
    EXPECT_EQ(QStringLiteral("lleno"), estadoNodo(app(), other, QStringLiteral("liq")));
}

// consu removes sales and addresses and resets generation, and "CONSU" behaves the same, so the
// node name is matched without regard to case. liq only resets generation. mul removes both fines
// and leaves generation alone. main removes nothing.
const BranchCase kBranches[] = {
    {"consu", "consu", 0, 0, QStringLiteral("No"), 2}, {"consuMayusculas", "CONSU", 0, 0, QStringLiteral("No"), 2},
    {"liq", "liq", 1, 1, QStringLiteral("No"), 2},     {"mul", "mul", 1, 1, QStringLiteral("Si"), 0},
    {"raiz", "main", 1, 1, QStringLiteral("Si"), 2},
};

// Each instance is named after the case's name field, so names must be unique and usable as gtest
// names.
INSTANTIATE_TEST_SUITE_P(Declarations, Branch, ::testing::ValuesIn(kBranches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Store, BranchFailureRollsBack)
{
    const DeclarationKey k = add(2006, 2, 1);
    fillDetail(k);
    markGenerated(k);
    app().execute(QStringLiteral("CREATE TEMP TRIGGER no_borrar BEFORE DELETE ON Domicilio BEGIN SELECT RAISE(ABORT, 'bloqueado'); END"));
    // The consu branch touches DatosCorralones, Domicilio and the generated mark. After the
    // trigger's abort the sale row is still there and liq still reads "lleno", so none of the
    // branch's changes survived.
    EXPECT_THROW(eliminoDatosRama(app(), k, QStringLiteral("consu")), Error);
    EXPECT_EQ(1, count(QStringLiteral("DatosCorralones"), k));
    EXPECT_EQ(QStringLiteral("lleno"), estadoNodo(app(), k, QStringLiteral("liq")));
}

} // namespace
