/*
 * Tests the Database wrapper against a new file. Each DatabaseTest case opens VELDA.db in its own
 * temporary folder and builds the schema. The cases check bound values, nulls and raw cursor
 * values, how engine refusals map to err::Kind and Spanish messages, transaction guards, listing
 * of tables and columns, passwords, exclusive opening, linked tables and compaction. fallaAlAbrir
 * turns an open that throws Error into its kind, so refusals compare with EXPECT_EQ. Cases that
 * open the file again close the fixture's connection first, because it otherwise stays open until
 * the case ends.
 */
#include "store/Database.h"
#include "store/Compaction.h"
#include "store/Password.h"
#include "store/Schema.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace velda;

namespace {

// Read-write options that create the file when it is missing. exclusive is the switch
// ExclusiveOpenKeepsOthersOut uses to keep other connections out.
OpenOptions rw(const QString& password = {}, bool exclusive = false)
{
    return OpenOptions{.exclusive = exclusive, .readOnly = false, .create = true, .password = password};
}

// Why the file does not open (nullopt when it does), with the message in `text`.
std::optional<err::Kind> fallaAlAbrir(Database& db, const QString& path, const OpenOptions& options, QString* text = nullptr)
{
    // Only Error is caught, so any other exception still escapes and fails the test on its own.
    try {
        db.open(path, options);
        return std::nullopt;
    } catch (const Error& e) {
        // text is optional; only the callers that check what the message shows pass a string.
        if (text)
            *text = e.message();
        return e.kind();
    }
}

// Each case gets a fresh folder, so VELDA.db holds nothing but the schema built in SetUp.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(path(), rw());
        // After this the file has the nine tables that TablesAndColumnsAreWalkedByName counts.
        buildSchema(db);
    }
    QString path() const { return dir.filePath("VELDA.db"); }
    // Every column except cuit, year and period gets a fixed value, so a repeated (cuit, year,
    // period) collides on the ddjj key.
    void addDeclaration(const QString& cuit, int anio, int periodo = 1)
    {
        db.execute("INSERT INTO ddjj (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) VALUES (?, 'C', 1, 0, ?, "
                   "?, 'No')",
                   {cuit, anio, periodo});
    }
    // dir is declared before db, so db is destroyed first and its file is closed before
    // QTemporaryDir removes the folder.
    QTemporaryDir dir;
    Database db;
};

// The text is bound, never pasted into the SQL: the table survives, and the same text reads back
// and matches when bound again.
TEST_F(DatabaseTest, BoundValuesStayData)
{
    const QString hostile = "'; DROP TABLE ddjj; --";
    db.execute("INSERT INTO DatosFirmante (cuit, Fir_ApelliyNombre, Fir_NroDocume) VALUES ('1', ?, '2')", {hostile});
    EXPECT_TRUE(db.tables().contains("ddjj"));
    EXPECT_EQ(db.scalar("SELECT Fir_ApelliyNombre FROM DatosFirmante WHERE Fir_ApelliyNombre = ?", {hostile}).toString(), hostile);
}

// Bound texts reach the engine whole as UTF-8, whatever their characters and wherever the first non-ASCII one
// or a zero stands.
TEST_F(DatabaseTest, BoundTextsKeepEveryCharacter)
{
    // Covers the empty text, plain ASCII, non-ASCII at the start, middle and end, a character
    // outside the 16-bit range, a first non-ASCII character after 300 plain ones, a
    // 70000-character text, and zeros after ASCII and after non-ASCII.
    const QString textos[] = {QString(),
                              "ACOSTA",
                              "ÑANDÚ",
                              "PEÑA",
                              "PEREZ Ñ",
                              "€ 1.234,5",
                              "a\U0001F600b",
                              QString(300, u'x') + u'ñ',
                              QString(70000, u'y'),
                              QString::fromUtf16(u"a\0b", 3),
                              QString::fromUtf16(u"ñ\0b", 3)};
    for (const QString& t : textos) {
        EXPECT_EQ(db.scalar("SELECT ?", {t}).toString(), t);
        // The BLOB cast counts bytes, not characters: "ÑANDÚ" has 5 characters but 7 UTF-8 bytes.
        // A text cut at a zero or at its character count would fail here.
        EXPECT_EQ(db.scalar("SELECT length(CAST(? AS BLOB))", {t}).toLongLong(), t.toUtf8().size()) << t.toStdString();
    }
    // A prepared statement binds a row's texts from one buffer: each between two others,
    // the buffer growing within the row and shrinking after a long one.
    db.execute("CREATE TABLE filas (n INTEGER, a TEXT, b TEXT, c TEXT)");
    Statement st = db.statement("INSERT INTO filas (n, a, b, c) VALUES (?, ?, ?, ?)");
    for (int i = 0; i < int(std::size(textos)); ++i)
        st.run({i, QStringLiteral("ñ"), textos[i], QString(500, u'z')});
    for (int i = 0; i < int(std::size(textos)); ++i) {
        const Rows r = db.query("SELECT a, b, c, length(CAST(b AS BLOB)) FROM filas WHERE n = ?", {i});
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].value(0).toString(), QStringLiteral("ñ"));
        EXPECT_EQ(r[0].value(1).toString(), textos[i]) << i;
        EXPECT_EQ(r[0].value(2).toString(), QString(500, u'z'));
        // A wrong byte length would show a text padded or cut by the shared buffer, even where the
        // decoded text looks equal.
        EXPECT_EQ(r[0].value(3).toLongLong(), textos[i].toUtf8().size()) << i;
    }
}

TEST_F(DatabaseTest, PreparedStatementRunsManyTimesAndRefusesMissingValues)
{
    Statement st = db.statement("INSERT INTO ddjj (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada, "
                                "Dj_FechaGenerada) VALUES (?, 'C', 1, 0, ?, 1, 'No', ?)");
    for (int anio = 2001; anio <= 2003; ++anio)
        st.run({QStringLiteral("30712345671"), anio, QDate(anio, 2, 3)});
    EXPECT_EQ(db.scalar("SELECT Count(*) FROM ddjj").toInt(), 3);
    // Dates go in as every other bound date does.
    EXPECT_EQ(db.scalar("SELECT Dj_FechaGenerada FROM ddjj WHERE Dj_Anio = 2002").toDate(), QDate(2002, 2, 3));
    // A run never reuses the values of the one before.
    EXPECT_THROW(st.run({QStringLiteral("30712345671"), 2004}), Error);
    try {
        // The year 2001 was already inserted by the first run, so this row repeats the ddjj key.
        st.run({QStringLiteral("30712345671"), 2001, QDate(2001, 1, 1)});
        ADD_FAILURE() << "aceptó una clave repetida";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), err::DuplicateKey);
    }
    // Still 3 rows: neither failed run left a row behind.
    EXPECT_EQ(db.scalar("SELECT Count(*) FROM ddjj").toInt(), 3);
}

TEST_F(DatabaseTest, NullIsDistinctFromZeroAndEmpty)
{
    db.execute("INSERT INTO Tmp_DatosCorralones (Com_ApellidoNombre, Com_Importe, t_Calle) VALUES (NULL, 0, '')");
    const Row r = db.query("SELECT * FROM Tmp_DatosCorralones").front();
    EXPECT_TRUE(r.isNull(u"Com_ApellidoNombre"));
    EXPECT_FALSE(r.isNull(u"Com_Importe"));
    EXPECT_FALSE(r.isNull(u"t_Calle"));
    EXPECT_EQ(r.text(u"t_Calle"), "");
    EXPECT_TRUE(r.isNull(u"Com_CUIT")); // no default
    EXPECT_EQ(r.text(u"t_Km"), "");     // default empty text
    // A scalar over no rows also comes back null.
    EXPECT_TRUE(db.scalar("SELECT Com_ApellidoNombre FROM Tmp_DatosCorralones WHERE 0").isNull());
}

// cur.raw gives the engine's own storage class and value, with no conversion to QVariant in
// between.
TEST_F(DatabaseTest, RawValuesAreTheEngineOwn)
{
    using K = Cursor::Kind;
    struct Caso {
        const char* sql;
        K kind;
        qlonglong integer;
        double real;
        QByteArray text;
    };
    const Caso casos[] = {
        {"NULL", K::Null, 0, 0, {}},
        {"-9007199254740993", K::Integer, -9007199254740993LL, 0, {}},
        {"4567890.0", K::Real, 0, 4567890.0, {}},
        {"'Ñandú'", K::Text, 0, 0,
         QByteArray("\xc3\x91"
                    "and\xc3\xba")},
        {"''", K::Text, 0, 0, {}},
        {"x'00ff'", K::Blob, 0, 0, QByteArray("\x00\xff", 2)},
        {"x''", K::Blob, 0, 0, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        // The literal is pasted into the SQL here on purpose, because raw must see the value as
        // the engine typed the literal, not as a bound parameter.
        Cursor cur = db.cursor(QStringLiteral("SELECT %1").arg(QString::fromUtf8(c.sql)));
        ASSERT_TRUE(cur.next());
        const Cursor::Raw r = cur.raw(0);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.kind, cur.kind(0));
        EXPECT_EQ(r.integer, c.integer);
        EXPECT_EQ(r.real, c.real);
        EXPECT_EQ(r.text.toByteArray(), c.text);
    }
}

struct EngineErrorCase {
    const char* name;
    const char* sql;
    err::Kind kind;
};

TEST_F(DatabaseTest, EngineRefusalsCarryTheirKinds)
{
    addDeclaration("30712345671", 2006);
    // The first case differs from the row added above only in Actividad's case ('c' against 'C'),
    // and still counts as a duplicate key.
    const EngineErrorCase cases[] = {
        {"duplicate key",
         "INSERT INTO ddjj (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
         "VALUES ('30712345671', 'c', 1, 0, 2006, 1, 'No')",
         err::DuplicateKey},
        {"empty text refused", "INSERT INTO DatosFormales (Cuit, Actividad) VALUES ('', 'C')", err::ZeroLength},
        {"empty doble refused", "INSERT INTO liqMulta (cuit, Actividad, doble) VALUES ('30-71234567-1', 'C', '')", err::ZeroLength},
        {"text longer than its size", "INSERT INTO DatosFormales (Cuit, Actividad) VALUES ('307123456712', 'C')", err::FieldTooSmall},
        {"null in key", "INSERT INTO ddjj (Cuit, Actividad, Dj_Generada) VALUES (NULL, 'C', 'No')", err::NullInKey},
        {"syntax", "SELEC nada", err::Generic},
    };
    // Each case must throw; an accepted statement is reported by its name.
    for (const auto& c : cases) {
        try {
            db.execute(c.sql);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.name << ": " << e.message().toStdString();
        }
    }
    // Null is accepted where only the empty text is refused.
    EXPECT_NO_THROW(db.execute("INSERT INTO DatosFirmante (cuit, Fir_ApelliyNombre, Fir_NroDocume) VALUES ('1', NULL, NULL)"));
    // Two rows of DatosFormales for one agent: that table has no key.
    EXPECT_NO_THROW(db.execute("INSERT INTO DatosFormales VALUES ('1', 'C'), ('1', 'E')"));
}

// What the engine says in English about the disk reaches the user in Spanish.
TEST_F(DatabaseTest, DiskErrorsOfTheEngineAreSaidInSpanish)
{
    db.execute("CREATE TABLE Relleno (b BLOB)");
    db.execute("PRAGMA max_page_count = 1"); // no room to grow: the engine's "database or disk is full"
    try {
        db.execute("INSERT INTO Relleno VALUES (zeroblob(1000000))");
        ADD_FAILURE() << "grew past its room";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), err::DiskFull);
        // The message names the file by its name alone, without its folder.
        EXPECT_EQ(e.message().toStdString(),
                  "No se pudo escribir la base de datos VELDA.db: el disco está lleno. Libere espacio y vuelva a intentarlo.");
    }
    db.close();

    Database lectura;
    // A read-only open of an existing file; create is false, so nothing new is made.
    lectura.open(path(), OpenOptions{.exclusive = false, .readOnly = true, .create = false, .password = {}});
    try {
        lectura.execute("INSERT INTO Relleno VALUES (1)");
        ADD_FAILURE() << "wrote a read-only file";
    } catch (const Error& e) {
        EXPECT_EQ(e.message().toStdString(), "No se puede actualizar. La base de datos o el objeto es de sólo lectura.");
    }
}

// A Transaction left without commit() rolls back when it goes out of scope, and a nested guard
// undoes only its own work.
TEST_F(DatabaseTest, TransactionGuardRollsBackUnlessCommitted)
{
    {
        Transaction tx(db);
        addDeclaration("1", 2006);
        {
            Transaction inner(db);
            addDeclaration("1", 2007);
        } // inner undone
        tx.commit();
    }
    {
        Transaction tx(db);
        addDeclaration("1", 2008);
    } // all undone
    // Only 2006 survives: 2007 went with the inner guard, and 2008 with the uncommitted outer one.
    EXPECT_EQ(db.scalar("select group_concat(Dj_Anio) from ddjj").toString(), "2006");
    // Every guard has ended, so no transaction is left open on the connection.
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(DatabaseTest, TablesAndColumnsAreWalkedByName)
{
    const QStringList tables = db.tables();
    EXPECT_EQ(tables.size(), 9);
    // velda_clave, where a stored verifier is kept, must never show among the tables.
    EXPECT_FALSE(tables.contains("velda_clave"));
    // Table and column names match whatever their case.
    EXPECT_TRUE(db.fieldExists("dj_anio", "LIQMULTA"));
    EXPECT_FALSE(db.fieldExists("Dj_Secuencia", "liqMulta"));
}

TEST_F(DatabaseTest, PasswordVerifierRefusesAWrongPassword)
{
    db.protect("correcta");
    db.close();
    Database other;
    QString text;
    EXPECT_EQ(fallaAlAbrir(other, path(), rw("incorrecta"), &text), err::WrongPassword);
    EXPECT_FALSE(text.contains("correcta")) << "the message must not show any password";
    // An empty password is refused on a protected file, like a wrong one.
    EXPECT_EQ(fallaAlAbrir(other, path(), rw(""), &text), err::WrongPassword);
    // The same Database object opens after the two failed attempts.
    EXPECT_EQ(fallaAlAbrir(other, path(), rw("correcta"), &text), std::nullopt);
}

// A verifier row as earlier versions stored it (salt, count, derived key) still
// admits its password and only that one.
TEST_F(DatabaseTest, StoredVerifierOfAnEarlierVersionStillOpens)
{
    // The verifier table is written by hand, in the layout named in the comment above.
    db.execute("CREATE TABLE velda_clave (sal BLOB, iteraciones INTEGER, verificador BLOB)");
    db.execute("INSERT INTO velda_clave VALUES (?, 20000, ?)",
               {QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"),
                QByteArray::fromHex("86dadd0f7fd802da6d986aa5f4fb09132522511500a00729f8552f404537388f")});
    db.close();
    Database other;
    EXPECT_EQ(fallaAlAbrir(other, path(), rw("wuKtoPelRafz")), std::nullopt);
    // The connection is closed before the same object opens the file again.
    other.close();
    // This password differs only in the case of its last letter, and is refused.
    EXPECT_EQ(fallaAlAbrir(other, path(), rw("wuKtoPelRafZ")), err::WrongPassword);
}

TEST(Password, DerivedKeysMatchTheStandardFunction)
{
    // Reference values of PBKDF2-HMAC-SHA256 from an independent implementation.
    const struct {
        QByteArray password, salt;
        int iterations, length;
        const char* hex;
    } cases[] = {
        {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        // A key longer than the hash's block is hashed first.
        {QByteArray(100, 'x'), QByteArray::fromHex("00ff").repeated(40), 20000, 32,
         "93c6caf482dc261a2ffafcbfb1f32ad89ec3c6f073f04c2cfef38de71c14af1e"},
    };
    // Each case compares the derived key in hex; the iteration count in the failure message tells
    // the cases apart.
    for (const auto& c : cases)
        EXPECT_EQ(pbkdf2Sha256(c.password, c.salt, c.iterations, c.length).toHex(), QByteArray(c.hex)) << c.iterations;
}

TEST_F(DatabaseTest, ExclusiveOpenKeepsOthersOut)
{
    // The fixture's connection is closed so that holder is the only one using the file.
    db.close();
    Database holder;
    holder.open(path(), rw({}, true));
    Database second;
    // An exclusive open against an exclusive holder gives InUse.
    EXPECT_EQ(fallaAlAbrir(second, path(), rw({}, true)), err::InUse);
    // A shared open against an exclusive holder gives the separate kind ExclusiveInUse.
    EXPECT_EQ(fallaAlAbrir(second, path(), rw({}, false)), err::ExclusiveInUse);
    holder.close();
    // Once the holder closes, the same exclusive open succeeds.
    EXPECT_EQ(fallaAlAbrir(second, path(), rw({}, true)), std::nullopt);
}

TEST_F(DatabaseTest, NotADatabaseAndMissingFile)
{
    QFile junk(dir.filePath("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' fill the size of a database header page but carry no database header.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    Database other;
    EXPECT_EQ(fallaAlAbrir(other, dir.filePath("junk.db"), rw()), err::NotADatabase);
    // Default OpenOptions do not create, so a missing file gives FileNotFound.
    EXPECT_EQ(fallaAlAbrir(other, dir.filePath("none.db"), OpenOptions{}), err::FileNotFound);
    // The refused open left no file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("none.db")));
}

// A link reads the source file; writes go through the source's own connection,
// so that a transaction here never takes the source file with it.
TEST_F(DatabaseTest, LinkedTablesReadTheSourceFileAndRefuseWrites)
{
    {
        Database host;
        // The source's name holds a space and a '#', which linkTable must take as given.
        host.open(dir.filePath("Sistema #1.db"), rw());
        host.execute("CREATE TABLE MsgConfig (NombreAplicativo TEXT, Mensaje TEXT, Activo INTEGER); INSERT INTO MsgConfig VALUES ('VELDA', "
                     "'Hola', -1)");
        host.protect("clave");
    }
    db.protect("clave");
    db.close();
    db.open(path(), rw("clave"));
    db.linkTable(dir.filePath("Sistema #1.db"), "MsgConfig");
    db.linkTable(dir.filePath("Sistema #1.db"), "MsgConfig"); // renewing a link succeeds
    EXPECT_TRUE(db.tables().contains("MsgConfig"));
    EXPECT_NE(db.scalar("SELECT Activo FROM MsgConfig").toInt(), 0);
    // A linked table refuses writes through this connection.
    EXPECT_THROW(db.execute("UPDATE MsgConfig SET Activo = ?", {false}), Error);
    // Linking a table the source does not have is refused.
    EXPECT_THROW(db.linkTable(dir.filePath("Sistema #1.db"), "NoExiste"), Error);

    Database host;
    host.open(dir.filePath("Sistema #1.db"), rw("clave"));
    {
        // While this connection writes, the source's own connection can still
        // take the write lock: a commit here journals and syncs this file alone.
        Transaction tx(db);
        addDeclaration("30712345671", 2006);
        EXPECT_NE(db.scalar("SELECT Activo FROM MsgConfig").toInt(), 0);
        // The source's own connection can still begin a transaction while this one holds a write
        // transaction.
        EXPECT_NO_THROW(Transaction hostTx(host));
        tx.commit();
    }
    host.execute("UPDATE MsgConfig SET Activo = ?", {false});
    // The change made through the source's connection is seen through the link, so the link reads
    // the live file.
    EXPECT_EQ(db.scalar("SELECT Activo FROM MsgConfig").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM ddjj").toInt(), 1);
}

TEST_F(DatabaseTest, CompactionKeepsEveryRowAndLeavesNoTemporaryFile)
{
    EXPECT_EQ(db.scalar("PRAGMA page_size").toInt(), 32768); // as a new file is made
    // A file made before pages grew: its compaction brings it over.
    db.execute("PRAGMA page_size = 4096");
    // The new page size only takes effect when VACUUM rewrites the file.
    db.execute("VACUUM");
    ASSERT_EQ(db.scalar("PRAGMA page_size").toInt(), 4096);
    {
        Transaction tx(db);
        // 200 rows, for the years 2006 to 2205; the delete below keeps 2006 to 2105, that is 100
        // rows.
        for (int y = 2006; y < 2206; ++y)
            addDeclaration("30712345671", y);
        tx.commit();
    }
    db.execute("DELETE FROM ddjj WHERE Dj_Anio >= 2106");
    db.protect("clave");
    db.close();
    const QString temp = dir.filePath("VELDAcomp.db");
    QFile stale(temp);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // A stale copy sits where the compaction writes its temporary file; compacto must replace it
    // rather than fail or keep it.
    stale.write("restos de una compactación interrumpida");
    stale.close();

    compacto(path(), temp, "clave");

    EXPECT_FALSE(QFile::exists(temp));
    Database reopened;
    reopened.open(path(), rw("clave"));
    EXPECT_EQ(reopened.scalar("select count(*) from ddjj").toInt(), 100);
    EXPECT_EQ(reopened.tables().size(), 9);
    // Compaction brings the file to the 32768-byte page size of new files.
    EXPECT_EQ(reopened.scalar("PRAGMA page_size").toInt(), 32768);
    EXPECT_EQ(reopened.scalar("PRAGMA integrity_check").toString(), "ok");
}

TEST_F(DatabaseTest, FailedCompactionLeavesTheOriginal)
{
    addDeclaration("1", 2006);
    db.protect("clave");
    db.close();
    // The file's bytes before the failed compactions are kept to compare with afterwards.
    const QByteArray before = [&] {
        QFile f(path());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // A temporary file in a folder that does not exist fails the compaction.
    EXPECT_THROW(compacto(path(), dir.filePath("no/such/folder/VELDAcomp.db"), "clave"), Error);
    // A wrong password fails the compaction too.
    EXPECT_THROW(compacto(path(), dir.filePath("VELDAcomp.db"), "otra"), Error);
    QFile f(path());
    f.open(QIODevice::ReadOnly);
    // Byte for byte the same: neither failure touched the original.
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(QFile::exists(dir.filePath("VELDAcomp.db")));
}

} // namespace
