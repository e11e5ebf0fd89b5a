// Saves, deletes and reads against a real VELDA.db of a started test host.
#include "Fixture.h"

#include "details/Columnas.h"
#include "details/ListaDetalle.h"
#include "store/Schema.h"

#include <functional>

using namespace velda;
using namespace velda::detalle;
using velda::test::DetalleTest;
using velda::test::kAgente;

namespace {

// Counts every row of the named table, across all declarations, by joining the name into the
// statement text; the callers here pass only fixed table names.
int filas(Database& db, const QString& tabla)
{
    return int(db.scalar(QStringLiteral("SELECT Count(*) FROM ") + tabla).toLongLong());
}

// The table the save, the import and the export are built from names every stored
// column of a record and of its address, each once, beside the key and the import's own.
TEST(Columnas, CubrenCadaColumnaGuardada)
{
    // The declaration key and the record number. columnasGuardadas is expected to name none of
    // these, so they are added before the comparison. A column named by both lists would appear
    // twice and fail it.
    const QStringList clave = {"Cuit", "Actividad", "Dj_TipoDJ", "Dj_NroRectif", "Dj_Secuencia", "Dj_Anio", "Dj_Periodo", "Com_Codigo"};
    // One case per table: the column list the code builds from, and the columns only that table
    // holds beyond the key. Only Domicilio has such columns, its address type and its import date.
    const struct {
        const char* tabla;
        std::span<const Columna> columnas;
        QStringList propias;
    } casos[] = {{"DatosCorralones", columnasRegistro(Tipo::Corralones), {}},
                 {"DatosEmpConstructoras", columnasRegistro(Tipo::Obras), {}},
                 {"Domicilio", columnasDomicilio(), {"Djd_TipoDomicilio", "Djd_FechaImportacion"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        QStringList esperadas;
        // The expected names come straight from the schema's definition of the table. A column
        // added there without a matching entry in the lists makes this test fail.
        for (const ColumnDef& d : findTable(QString::fromLatin1(c.tabla))->columns)
            esperadas << QString::fromLatin1(d.name);
        QStringList nombradas = clave + c.propias + columnasGuardadas(c.columnas);
        // Sorting ignores order and case but keeps repeats. The equality therefore holds only when
        // each schema column is named exactly once.
        esperadas.sort(Qt::CaseInsensitive);
        nombradas.sort(Qt::CaseInsensitive);
        EXPECT_EQ(nombradas, esperadas);
    }
}

// New codes are one more than the highest code left in the declaration. Traced: A, B and C get 1,
// 2 and 3. Deleting 3 leaves a highest of 2, so D gets 3. Deleting 2 leaves 1 and 3, so E gets 4
// and code 2 is not refilled.
TEST_F(DetalleTest, AgregaNumerandoDesdeUnoYReusaElUltimo)
{
    EXPECT_EQ(guardoVenta(db(), key(), venta(QStringLiteral("A"), 1)), 1);
    EXPECT_EQ(guardoVenta(db(), key(), venta(QStringLiteral("B"), 2)), 2);
    EXPECT_EQ(guardoVenta(db(), key(), venta(QStringLiteral("C"), 3)), 3);
    eliminoRegistro(db(), key(), Tipo::Corralones, 3);
    EXPECT_EQ(guardoVenta(db(), key(), venta(QStringLiteral("D"), 4)), 3); // freed at the end: used again
    eliminoRegistro(db(), key(), Tipo::Corralones, 2);
    EXPECT_EQ(guardoVenta(db(), key(), venta(QStringLiteral("E"), 5)), 4); // gap in the middle stays
}

// Names and address texts reach their rows as the entries' name filter leaves them,
// whoever enters them: upper case, and nothing the filter drops.
TEST_F(DetalleTest, TextosComoLosDejaLaPantalla)
{
    // One typed name. guardado is the upper-cased text expected in the row. When it is null, the
    // save must throw and mensaje is the expected text, which names the first refused character,
    // or its code for a control character.
    struct Caso {
        const char* nombre;
        const char* escrito;
        const char* guardado; // nullptr: refused with `mensaje`
        const char* mensaje;
    };
    const Caso casos[] = {
        {"minusculas", "perez juan", "PEREZ JUAN", nullptr},
        {"acentos_y_enie", "núñez ñandú", "NÚÑEZ ÑANDÚ", nullptr},
        {"signos_de_la_pantalla", "o'hara & cía. (s.r.l.)", "O'HARA & CÍA. (S.R.L.)", nullptr},
        {"menor_e_igual", "perez <x> = \"y\"", nullptr, "El campo Apellido y Nombre / Razón Social contiene un caracter no válido: '<'."},
        {"comillas", "o\"hara", nullptr, "El campo Apellido y Nombre / Razón Social contiene un caracter no válido: '\"'."},
        {"control", "a\tb", nullptr, "El campo Apellido y Nombre / Razón Social contiene un caracter no válido: 'código 9'."},
    };
    // Each case pre-increments this, so the sales carry emissions 101 to 106. None is refused as a
    // repeat of an earlier one for the same branch.
    int emision = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        try {
            const int codigo = guardoVenta(db(), key(), venta(QString::fromUtf8(c.escrito), ++emision));
            // A save that should have been refused stops the whole test here, since ASSERT returns
            // from the test body.
            ASSERT_NE(c.guardado, nullptr);
            EXPECT_EQ(leoVenta(db(), key(), codigo)->apellidoNombre.toStdString(), c.guardado);
        } catch (const ReglaError& e) {
            // Reaching the handler is right only for a refused case, and the error must point at
            // the name field.
            EXPECT_EQ(c.guardado, nullptr);
            EXPECT_EQ(e.message().toStdString(), c.mensaje);
            EXPECT_EQ(e.campo(), Campo::ApellidoNombre);
        }
    }
    // The address's texts follow the same rule.
    const int codigo = guardoVenta(db(), key(), venta(QStringLiteral("A"), 999));
    Domicilio d = test::domicilioDePrueba();
    // The apostrophe and spaces pass, as the name cases show. The first refused character, and the
    // one the message names, is therefore the equals sign.
    d.calle = QStringLiteral("' or 1=1 --");
    try {
        guardoDomicilio(db(), key(), codigo, 1, d);
        ADD_FAILURE() << "guardó";
    } catch (const ReglaError& e) {
        EXPECT_EQ(e.message().toStdString(), "El campo Calle contiene un caracter no válido: '='.");
    }
    // After the refusal, the same record and address type take lower-case texts, which must come
    // back upper-cased in every field.
    d.calle = QStringLiteral("san martín");
    d.localidad = QStringLiteral("puerto valdora");
    d.observacion = QStringLiteral("frente a la plaza");
    guardoDomicilio(db(), key(), codigo, 1, d);
    const auto guardado = leoDomicilio(db(), key(), codigo, 1);
    EXPECT_EQ(guardado->calle.toStdString(), "SAN MARTÍN");
    EXPECT_EQ(guardado->localidad.toStdString(), "PUERTO VALDORA");
    EXPECT_EQ(guardado->observacion.toStdString(), "FRENTE A LA PLAZA");
}

// Text with quotes, semicolons and comment marks must reach the row as typed, only upper-cased,
// and leave the other tables untouched.
TEST_F(DetalleTest, GuardaLosValoresComoSeEscribieron)
{
    Venta v = venta(QStringLiteral("o'brien hnos; drop table ddjj; --"), 42);
    v.tipoDocume = 8; // a type whose numbers are not only digits
    v.controlCUIT = false;
    // With CUIT control off and type 8, a document holding an apostrophe is accepted and kept
    // verbatim in Com_CUIT.
    v.documento = QStringLiteral("12'345");
    v.remito2 = 23;
    // Amounts are built from tenths: 12345678 tenths is 1234567.8, the number the row must hold.
    v.importe = Importe::deDecimos(12345678);
    const int c = guardoVenta(db(), key(), v);
    // Reads the raw row rather than going through leoVenta, so the stored formats themselves are
    // checked.
    const Row r = db().query(QStringLiteral("SELECT * FROM DatosCorralones WHERE Com_Codigo=?"), {c}).front();
    EXPECT_EQ(r.text(u"Com_ApellidoNombre"), QStringLiteral("O'BRIEN HNOS; DROP TABLE DDJJ; --"));
    EXPECT_EQ(r.text(u"Com_CUIT"), QStringLiteral("12'345"));
    EXPECT_EQ(r.integer(u"Com_TipoDocume"), 8);
    // The emission number is stored as text, without padding.
    EXPECT_EQ(r.text(u"Com_NroEmision"), QStringLiteral("42"));
    // The two remito parts are zero-padded to four and eight digits and joined with a hyphen.
    // remito1 is not set here and reads back as 0, giving 0000; 23 gives 00000023.
    EXPECT_EQ(r.text(u"Com_NroRemito"), QStringLiteral("0000-00000023"));
    EXPECT_EQ(r.number(u"Com_Importe"), 1234567.8);
    EXPECT_EQ(r.value(u"Com_FechaEmision").toDate(), QDate(2006, 2, 15));
    // Key columns are filled from key(): the test agent's CUIT and sequence 0.
    EXPECT_EQ(r.text(u"Cuit"), kAgente);
    EXPECT_EQ(r.integer(u"Dj_Secuencia"), 0);
    // The saved name contains a DROP TABLE. Querying ddjj afterwards shows that text never ran as
    // a statement.
    EXPECT_NO_THROW(db().exists(QStringLiteral("SELECT 1 FROM ddjj"))); // the table is still there

    // Reading back splits the remito text into its two numbers again and keeps the CUIT-control
    // flag off.
    const auto leida = leoVenta(db(), key(), c);
    ASSERT_TRUE(leida.has_value());
    EXPECT_EQ(leida->apellidoNombre, QStringLiteral("O'BRIEN HNOS; DROP TABLE DDJJ; --"));
    EXPECT_EQ(leida->remito1, 0);
    EXPECT_EQ(leida->remito2, 23);
    EXPECT_EQ(leida->importe, Importe::deDecimos(12345678));
    EXPECT_FALSE(leida->controlCUIT);
}

// A fine-payment declaration shows only its fines on the screens; no other way puts a record or an address in it.
TEST_F(DetalleTest, DeclaracionDeMultasSinDetalle)
{
    // A sale in the ordinary declaration comes first. The Corralones count below then has to
    // filter on type 3, and it shows the fine declaration stayed empty while the other did not.
    guardoVenta(db(), key(), venta());
    DeclarationKey multas = key();
    // Type 3 is the fine-payment declaration.
    multas.tipo = 3;
    // Each way of adding detail is wrapped the same way, so one loop checks that all three refuse
    // with the same message.
    const std::function<void()> guardados[] = {
        [&] { guardoVenta(db(), multas, venta()); },
        [&] { guardoObra(db(), multas, obra()); },
        [&] { guardoDomicilio(db(), multas, 1, 1, domicilio()); },
    };
    for (const auto& guardo : guardados) {
        try {
            guardo();
            // Reached only when a save did not throw.
            ADD_FAILURE();
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Una declaración jurada de Pago de multas sólo admite multas."));
        }
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosCorralones WHERE Dj_TipoDJ = 3")), 0);
    // No works or addresses are saved anywhere in this test, so whole-table counts of zero are
    // enough.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosEmpConstructoras")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Domicilio")), 0);
}

TEST_F(DetalleTest, SinTipoDeDocumentoNoSeGuarda)
{
    // A sale without a type would be left out of the presentation's records.
    Venta v = venta();
    // Clearing the optional leaves the sale with no document type while its number is filled.
    v.tipoDocume.reset();
    v.documento = QStringLiteral("algo");
    try {
        guardoVenta(db(), key(), v);
        ADD_FAILURE() << "guardada sin tipo de documento";
    } catch (const ReglaError& e) {
        // The refusal names the missing field and points at the type box.
        EXPECT_EQ(e.message(), QStringLiteral("Debe completar el campo Tipo de documento."));
        EXPECT_EQ(e.campo(), Campo::TipoDocume);
    }
    // A refused save writes nothing to the table.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DatosCorralones")), 0);
}

TEST_F(DetalleTest, ElTipoDeDocumentoLoDiceLaTabla)
{
    // The caller's flags do not count: a DNI (digits, 8 at most) stays a DNI.
    Venta v = venta();
    // Type 4 with a non-numeric document must still fail even with the caller's CUIT control
    // switched off.
    v.tipoDocume = 4;
    v.controlCUIT = false;
    v.documento = QStringLiteral("ABC");
    EXPECT_THROW(guardoVenta(db(), key(), v), ReglaError);
    // An unknown type is refused, with its number in the message.
    v.tipoDocume = 99;
    try {
        guardoVenta(db(), key(), v);
        ADD_FAILURE();
    } catch (const ReglaError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No existe el tipo de documento 99."));
    }
    // Works take only the types of class 1: LE (5) is a yard's type only.
    usarActividad(QStringLiteral("E"));
    Obra o = obra();
    o.tipoDocume = 5;
    o.controlCUIT = false;
    o.documento = QStringLiteral("1234567");
    EXPECT_THROW(guardoObra(db(), key(), o), ReglaError);
    // None of the three refused saves may leave a row in either table.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DatosCorralones")) +
                  cuenta(QStringLiteral("SELECT COUNT(*) FROM DatosEmpConstructoras")),
              0);
}

TEST_F(DetalleTest, DuplicadoPorValorYSoloEnLaDeclaracion)
{
    const int c = guardoVenta(db(), key(), venta(QStringLiteral("A"), 123));
    // Leading zeros typed elsewhere do not matter: numbers are compared by value.
    db().execute(QStringLiteral("UPDATE DatosCorralones SET Com_NroEmision='000123'"));
    // Arguments are branch, emission and the record to leave out. The row saved above is on branch
    // 1, so 1/123 is found despite the zeros.
    EXPECT_TRUE(ventaDuplicada(db(), key(), 1, 123, std::nullopt));
    EXPECT_FALSE(ventaDuplicada(db(), key(), 1, 123, c)); // the record being changed
    // A different branch, or a different period of the same agent, does not count as a repeat.
    EXPECT_FALSE(ventaDuplicada(db(), key(), 2, 123, std::nullopt));
    DeclarationKey otra = key();
    otra.periodo = 2;
    EXPECT_FALSE(ventaDuplicada(db(), otra, 1, 123, std::nullopt));

    try {
        // The save path runs the same check and reports it on the branch field; the table keeps
        // its single row.
        guardoVenta(db(), key(), venta(QStringLiteral("B"), 123));
        FAIL() << "duplicate accepted";
    } catch (const ReglaError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Estos datos ya fueron ingresados."));
        EXPECT_EQ(e.campo(), Campo::Sucursal);
    }
    EXPECT_EQ(filas(db(), QStringLiteral("DatosCorralones")), 1);
    // Passing c as the record to change leaves it out of the check, and the save returns the same
    // code.
    EXPECT_EQ(guardoVenta(db(), key(), venta(QStringLiteral("A2"), 123), c), c); // changing itself passes
}

// Read once for an import, the declaration's keys must find exactly what the one-by-one look-up finds.
TEST_F(DetalleTest, DeclaradosLeidosUnaVezComoUnoPorUno)
{
    guardoVenta(db(), key(), venta(QStringLiteral("A"), 123));
    guardoVenta(db(), key(), venta(QStringLiteral("B"), 5));
    guardoVenta(db(), key(), venta(QStringLiteral("C"), 6));
    guardoVenta(db(), key(), venta(QStringLiteral("D"), 7));
    // Each altered row probes one way a one-pass reading could differ from the single look-up. One
    // row gets leading zeros, one a second branch, one a null emission and one a branch that is
    // not a number.
    db().execute(QStringLiteral("UPDATE DatosCorralones SET Com_NroEmision='000123' WHERE Com_NroEmision='123'"));
    db().execute(QStringLiteral("UPDATE DatosCorralones SET Com_NroSucursal=2 WHERE Com_NroEmision='5'"));
    db().execute(QStringLiteral("UPDATE DatosCorralones SET Com_NroEmision=NULL WHERE Com_NroEmision='6'"));
    db().execute(QStringLiteral("UPDATE DatosCorralones SET Com_NroSucursal='x' WHERE Com_NroEmision='7'"));
    DeclarationKey otra = key();
    otra.periodo = 2;
    // A row of the same agent in period 2, which belongs to another declaration.
    db().execute(QStringLiteral("INSERT INTO DatosCorralones (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, "
                                "Dj_Periodo, Com_Codigo, Com_NroSucursal, Com_NroEmision) VALUES (?,?,1,0,0,2006,2,1,1,'77')"),
                 {otra.cuit, otra.actividad});
    const VentasDeclaradas ventas(db(), key());
    // The pairs probe each altered row and its near misses, such as emission 0 against the null
    // and branch 0 against the non-numeric one. Only agreement is required here; the lines after
    // the loop pin two positives.
    const std::pair<qint64, qint64> pruebas[] = {{1, 123}, {2, 123}, {1, 5}, {2, 5}, {1, 6}, {1, 0}, {1, 7}, {0, 7}, {1, 77}};
    for (const auto& [sucursal, emision] : pruebas)
        EXPECT_EQ(ventas.contiene(sucursal, emision), ventaDuplicada(db(), key(), sucursal, emision, std::nullopt))
            << sucursal << "/" << emision;
    EXPECT_TRUE(ventas.contiene(1, 123));
    EXPECT_TRUE(ventas.contiene(2, 5));
    // A default-built set contains nothing.
    EXPECT_FALSE(VentasDeclaradas().contiene(1, 123));

    usarActividad(QStringLiteral("E"));
    Obra o = obra(QStringLiteral("A"));
    // The three parts are stored as two letters, six digits and four digits, zero-padded: AB, 12,
    // 34 becomes AB0000120034.
    o.expediente1 = QStringLiteral("AB");
    o.expediente2 = QStringLiteral("12");
    o.expediente3 = QStringLiteral("34");
    guardoObra(db(), key(), o);
    // A raw row with a lower-case non-ASCII letter in the expedient, numbered 2 after the work
    // just saved took 1.
    db().execute(QStringLiteral("INSERT INTO DatosEmpConstructoras (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, "
                                "Dj_Periodo, Com_Codigo, Com_ExpedienteMun) VALUES (?,?,1,0,0,2006,1,2,'ñb0000560078')"),
                 {key().cuit, key().actividad});
    const ExpedientesDeclarados expedientes(db(), key());
    // Probes case variants of both expedients, a different last digit, a trailing space and the
    // empty string. The one-pass and single look-ups must agree on each.
    for (const char* e : {"AB0000120034", "ab0000120034", "Ab0000120034", "AB0000120035", "ñb0000560078", "Ñb0000560078", "ñB0000560078",
                          "AB0000120034 ", ""}) {
        const QString x = QString::fromUtf8(e);
        EXPECT_EQ(expedientes.contiene(x), expedienteDuplicado(db(), key(), x, std::nullopt)) << e;
    }
    // A lower-case variant of the saved ASCII expedient is found, so the comparison ignores at
    // least ASCII case.
    EXPECT_TRUE(expedientes.contiene(QStringLiteral("ab0000120034")));
}

// Changing one record by its code must leave its neighbour as it was.
TEST_F(DetalleTest, ModificaSoloEseRegistro)
{
    const int a = guardoVenta(db(), key(), venta(QStringLiteral("A"), 1));
    const int b = guardoVenta(db(), key(), venta(QStringLiteral("B"), 2));
    Venta v = venta(QStringLiteral("B CAMBIADO"), 7);
    guardoVenta(db(), key(), v, b);
    EXPECT_EQ(leoVenta(db(), key(), a)->apellidoNombre, QStringLiteral("A"));
    EXPECT_EQ(leoVenta(db(), key(), b)->apellidoNombre, QStringLiteral("B CAMBIADO"));
    EXPECT_EQ(leoVenta(db(), key(), b)->nroEmision, 7);
    // Changing a code that does not exist is an error, not a new record.
    EXPECT_THROW(guardoVenta(db(), key(), venta(QStringLiteral("X"), 9), 99), Error); // no such record
}

// Codes run up to 99999. The existing record is moved near the top, so the limit is reached in
// three saves.
TEST_F(DetalleTest, Desborde16BitsNoEscribeNada)
{
    // Both kinds of record, each with its own table and numbering.
    for (const char* act : {"C", "E"}) {
        SCOPED_TRACE(act);
        usarActividad(QString::fromLatin1(act));
        // Activity C means yard sales and anything else here means works; each has its own table.
        const bool yard = key().actividad == u"C";
        const Tipo tipo = yard ? Tipo::Corralones : Tipo::Obras;
        const QString t = tabla(tipo);
        // Yard sales take the current row count plus one as emission, so no two sales repeat a
        // branch and emission. Works are saved without an expedient, which a later test shows
        // never collide.
        const auto agrego = [&](const QString& nombre) {
            return yard ? guardoVenta(db(), key(), venta(nombre, cuenta(QStringLiteral("SELECT Count(*) FROM ") + t) + 1))
                        : guardoObra(db(), key(), obra(nombre));
        };
        agrego(QStringLiteral("A"));
        // The single saved record is renumbered directly, so the next code is 99998.
        db().execute(QStringLiteral("UPDATE %1 SET Com_Codigo=99997").arg(t));
        // Asking room for 2 more: codes 99998 and 99999 are still free, so there is no finding.
        EXPECT_FALSE(chequeoLugar(db(), key(), tipo, 2).has_value());
        EXPECT_EQ(agrego(QStringLiteral("B")), 99998);
        // With B saved there are 2 records and the highest is 99998. Only 99999 remains, 1 more,
        // which is fewer than the 2 asked, and the message says so.
        EXPECT_EQ(chequeoLugar(db(), key(), tipo, 2)->mensaje.toStdString(),
                  "Una declaración jurada admite hasta 99.999 registros. Esta tiene 2 registro(s) y admite 1 más.");
        EXPECT_EQ(agrego(QStringLiteral("C")), 99999);
        try {
            // With 99999 taken, the fourth save must fail as a rule error, and the count
            // afterwards shows it wrote nothing.
            agrego(QStringLiteral("D"));
            FAIL() << "record 100000 accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), err::Rule);
            EXPECT_EQ(e.message().toStdString(),
                      "Una declaración jurada admite hasta 99.999 registros. Esta ya llegó al registro número 99.999 y no admite más.");
        }
        EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM ") + t), 3);
    }
}

// Capacidad holds the record count and the highest code in use, as the cases show. Room is 99999
// minus the highest code, e.g. 99999 - 99990 = 9. Counts print with dot thousands separators, and
// the case past the limit gets its own wording.
TEST(Limite, ElMensajeDiceCuantosTieneYAdmite)
{
    struct Caso {
        Capacidad c;
        const char* mensaje;
    };
    const Caso casos[] = {
        {{0, 0}, "Una declaración jurada admite hasta 99.999 registros. Esta tiene 0 registro(s) y admite 99.999 más."},
        {{50000, 99990}, "Una declaración jurada admite hasta 99.999 registros. Esta tiene 50.000 registro(s) y admite 9 más."},
        {{99999, 99999}, "Una declaración jurada admite hasta 99.999 registros. Esta ya llegó al registro número 99.999 y no admite más."},
        {{100000, 100000},
         "Una declaración jurada admite hasta 99.999 registros. Esta tiene 100.000 registro(s), numerados hasta el 100.000."},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(mensajeLimite(c.c).toStdString(), c.mensaje);
}

TEST_F(DetalleTest, FallaDelMotorDeshaceElAlta)
{
    // A trigger aborts only the insert of the name FALLA, making the engine fail mid-save.
    db().execute(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON DatosCorralones WHEN NEW.Com_ApellidoNombre='FALLA' "
                                "BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END"));
    guardoVenta(db(), key(), venta(QStringLiteral("A"), 1));
    EXPECT_THROW(guardoVenta(db(), key(), venta(QStringLiteral("FALLA"), 2)), Error);
    // The aborted insert leaves only the earlier row. The next save still gets code 2, so the
    // failed attempt consumed no number.
    EXPECT_EQ(filas(db(), QStringLiteral("DatosCorralones")), 1);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(guardoVenta(db(), key(), venta(QStringLiteral("B"), 3)), 2); // the database is still usable
}

TEST_F(DetalleTest, FallaDelMotorDeshaceLaModificacion)
{
    const int c = guardoVenta(db(), key(), venta(QStringLiteral("A"), 1));
    // Every update now aborts, so changing the record must throw and the read must still show the
    // old name.
    db().execute(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON DatosCorralones BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    EXPECT_THROW(guardoVenta(db(), key(), venta(QStringLiteral("NUEVO"), 1), c), Error);
    EXPECT_EQ(leoVenta(db(), key(), c)->apellidoNombre, QStringLiteral("A"));
}

TEST_F(DetalleTest, EliminaConSuDomicilioYDeshaceSiFalla)
{
    const int a = guardoVenta(db(), key(), venta(QStringLiteral("A"), 1));
    const int b = guardoVenta(db(), key(), venta(QStringLiteral("B"), 2));
    // Both records get an address, so the counts after the deletion show exactly one of each went.
    guardoDomicilio(db(), key(), a, 1, domicilio());
    guardoDomicilio(db(), key(), b, 1, domicilio());
    eliminoRegistro(db(), key(), Tipo::Corralones, a);
    EXPECT_EQ(filas(db(), QStringLiteral("DatosCorralones")), 1);
    EXPECT_EQ(filas(db(), QStringLiteral("Domicilio")), 1);

    // From here every record deletion aborts in the engine, after the record's address has already
    // been removed.
    db().execute(QStringLiteral("CREATE TRIGGER falla BEFORE DELETE ON DatosCorralones BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    EXPECT_THROW(eliminoRegistro(db(), key(), Tipo::Corralones, b), Error);
    // Neither row count moves when the deletion fails.
    EXPECT_EQ(filas(db(), QStringLiteral("DatosCorralones")), 1);
    EXPECT_EQ(filas(db(), QStringLiteral("Domicilio")), 1); // the address deleted first came back
}

TEST_F(DetalleTest, NoSePuedeSalirSinDomicilio)
{
    EXPECT_FALSE(controloSalida(db(), key(), Tipo::Corralones).has_value()); // empty declaration leaves at once
    const int a = guardoVenta(db(), key(), venta(QStringLiteral("PRIMERO"), 1));
    const int b = guardoVenta(db(), key(), venta(QStringLiteral("SEGUNDO"), 2));
    guardoDomicilio(db(), key(), a, 1, domicilio());
    // With a second record lacking an address, the check returns a finding that names that buyer
    // by the record's name.
    const auto f = controloSalida(db(), key(), Tipo::Corralones);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->mensaje, QStringLiteral("Falta ingresar el domicilio del comprador SEGUNDO"));
    guardoDomicilio(db(), key(), b, 1, domicilio());
    // Once every record has an address, leaving is allowed.
    EXPECT_FALSE(controloSalida(db(), key(), Tipo::Corralones).has_value());
}

TEST_F(DetalleTest, ObrasSinDomicilioNombranAlContratante)
{
    usarActividad(QStringLiteral("E"));
    const int a = guardoObra(db(), key(), obra(QStringLiteral("MUNICIPIO")));
    // For works the message names the contracting party instead of the buyer.
    EXPECT_EQ(controloSalida(db(), key(), Tipo::Obras)->mensaje, QStringLiteral("Falta ingresar el domicilio del contratante MUNICIPIO"));
    Domicilio d = domicilio();
    d.partido = QStringLiteral("012");
    d.partida = QStringLiteral("123456");
    d.digito = QStringLiteral("3");
    // Works take address type 2, here given a partido, a partida and a check digit.
    guardoDomicilio(db(), key(), a, 2, d);
    EXPECT_FALSE(controloSalida(db(), key(), Tipo::Obras).has_value());
}

TEST_F(DetalleTest, ObrasSinExpedienteNoChocan)
{
    usarActividad(QStringLiteral("E"));
    const int a = guardoObra(db(), key(), obra(QStringLiteral("A")));
    const int b = guardoObra(db(), key(), obra(QStringLiteral("B")));
    EXPECT_NE(a, b);
    // Works with no expedient store NULL, so both save without tripping the repeat check.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosEmpConstructoras WHERE Com_ExpedienteMun IS NULL")), 2);

    Obra o = obra(QStringLiteral("C"));
    o.expediente1 = QStringLiteral("AB");
    o.expediente2 = QStringLiteral("12");
    o.expediente3 = QStringLiteral("5");
    const int c = guardoObra(db(), key(), o);
    // Parts AB, 12 and 5 are stored as AB0000120005, padded to six and four digits.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Com_ExpedienteMun FROM DatosEmpConstructoras WHERE Com_Codigo=?"), {c}).toString(),
              QStringLiteral("AB0000120005"));
    Obra d = obra(QStringLiteral("D"));
    d.expediente1 = QStringLiteral("AB");
    d.expediente2 = QStringLiteral("000012");
    d.expediente3 = QStringLiteral("0005");
    // Typed with different padding, the same expedient is still a repeat, reported on the first
    // expedient box.
    const auto f = chequeoObra(db(), key(), d, std::nullopt);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->mensaje, QStringLiteral("Estos datos ya fueron ingresados."));
    EXPECT_EQ(f->campo, Campo::Expediente1);
    EXPECT_FALSE(chequeoObra(db(), key(), d, c).has_value()); // itself
    o.regimenPH = true;
    // Changing c with its own expedient passes, and the read gives the middle part back padded to
    // six digits.
    guardoObra(db(), key(), o, c);
    const auto leida = leoObra(db(), key(), c);
    EXPECT_TRUE(leida->regimenPH);
    EXPECT_EQ(leida->expediente2, QStringLiteral("000012"));
}

TEST_F(DetalleTest, DomicilioNuevoNoInformadoYCambioARuta)
{
    const int a = guardoVenta(db(), key(), venta());
    // The first save of an address fills the partido and partida with zeros, leaves the import
    // date null and stores the address type passed in.
    guardoDomicilio(db(), key(), a, 1, domicilio());
    Row r = db().query(QStringLiteral("SELECT * FROM Domicilio")).front();
    EXPECT_EQ(r.text(u"n_NroPdo"), QStringLiteral("000"));
    EXPECT_EQ(r.text(u"n_NroPda"), QStringLiteral("000000"));
    EXPECT_EQ(r.integer(u"n_DigitoV"), 0);
    EXPECT_EQ(r.integer(u"n_Partido"), 555);
    EXPECT_EQ(r.integer(u"n_Provincia"), 2);
    EXPECT_EQ(r.integer(u"n_CPostal"), 1900);
    EXPECT_EQ(r.integer(u"n_Numero"), 123);
    EXPECT_EQ(r.integer(u"Djd_TipoDomicilio"), 1);
    EXPECT_EQ(r.number(u"n_TelNro"), 0.0);
    EXPECT_TRUE(r.isNull(u"Djd_FechaImportacion"));

    Domicilio d = domicilio();
    d.calle.clear();
    d.numero.clear();
    d.ruta = QStringLiteral("2");
    d.km = QStringLiteral("35");
    d.observacion = QStringLiteral("O'HIGGINS Y RUTA");
    d.telPref = QStringLiteral(" 011 ");
    d.telNro = QStringLiteral("43214321");
    // Saving the same record and type again replaces the row. A route address with no street or
    // number stores number 0, the phone prefix is trimmed and the phone number is kept as a
    // number.
    guardoDomicilio(db(), key(), a, 1, d);
    EXPECT_EQ(filas(db(), QStringLiteral("Domicilio")), 1);
    r = db().query(QStringLiteral("SELECT * FROM Domicilio")).front();
    EXPECT_EQ(r.integer(u"n_Numero"), 0);
    EXPECT_EQ(r.integer(u"n_Ruta"), 2);
    EXPECT_EQ(r.text(u"t_Km"), QStringLiteral("35"));
    EXPECT_EQ(r.text(u"t_Observacion"), QStringLiteral("O'HIGGINS Y RUTA"));
    EXPECT_EQ(r.text(u"n_TelPref"), QStringLiteral("011"));
    EXPECT_EQ(r.number(u"n_TelNro"), 43214321.0);

    // Reading back turns the stored number 0 into an empty text, and the zero partido and partida
    // count as not given.
    const auto leido = leoDomicilio(db(), key(), a, 1);
    ASSERT_TRUE(leido.has_value());
    EXPECT_EQ(leido->numero, QString());
    EXPECT_EQ(leido->ruta, QStringLiteral("2"));
    EXPECT_EQ(leido->cPostal, QStringLiteral("1900"));
    EXPECT_TRUE(pdoPdaNoInformado(*leido));
}

TEST_F(DetalleTest, CodigoPostalDeOtraProvinciaRechazado)
{
    const int a = guardoVenta(db(), key(), venta());
    // Province 2's postal codes include 1900 but not 1001. An address with 1001 is refused with an
    // information box and leaves no row.
    EXPECT_TRUE(codigosPostales(db(), 2).contains(1900));
    EXPECT_FALSE(codigosPostales(db(), 2).contains(1001));
    Domicilio d = domicilio();
    d.cPostal = QStringLiteral("1001"); // a code of province 1
    try {
        guardoDomicilio(db(), key(), a, 1, d);
        FAIL() << "accepted";
    } catch (const ReglaError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Debe Ingresar un Código Postal válido!"));
        EXPECT_EQ(e.caja(), Caja::Info);
    }
    EXPECT_EQ(filas(db(), QStringLiteral("Domicilio")), 0);
}

TEST_F(DetalleTest, DomicilioDeUnRegistroInexistenteRechazado)
{
    // An address for code 5, which no record has, is refused and writes nothing.
    EXPECT_THROW(guardoDomicilio(db(), key(), 5, 1, domicilio()), Error);
    EXPECT_EQ(filas(db(), QStringLiteral("Domicilio")), 0);
}

TEST_F(DetalleTest, CopiaElUltimoDomicilioDelComprador)
{
    // Three sales of the same buyer, by document type and number, with distinct emissions, plus
    // one sale of another buyer.
    Venta v = venta(QStringLiteral("MISMO"), 1);
    v.tipoDocume = 8;
    v.controlCUIT = false;
    v.documento = QStringLiteral("12'34");
    const int a = guardoVenta(db(), key(), v);
    v.nroEmision = 2;
    const int b = guardoVenta(db(), key(), v);
    v.nroEmision = 3;
    const int c = guardoVenta(db(), key(), v);
    guardoVenta(db(), key(), venta(QStringLiteral("OTRO"), 4));
    Domicilio da = domicilio();
    da.calle = QStringLiteral("PRIMERA");
    guardoDomicilio(db(), key(), a, 1, da);
    // Named db_ so it does not hide the fixture's db().
    Domicilio db_ = domicilio();
    db_.calle = QStringLiteral("SEGUNDA");
    guardoDomicilio(db(), key(), b, 1, db_);

    // Counts the declaration's records of that buyer: a, b and c.
    EXPECT_EQ(registrosDelComprador(db(), key(), 8, QStringLiteral("12'34")), 3);
    // The copy comes from the buyer's highest-numbered record other than the one given. For c that
    // is b, whose street is SEGUNDA.
    const auto copia = ultimoDomicilioComprador(db(), key(), 1, 8, QStringLiteral("12'34"), c);
    ASSERT_TRUE(copia.has_value());
    EXPECT_EQ(copia->calle, QStringLiteral("SEGUNDA"));
    // For b the same buyer's highest other record is c, which has no address yet.
    EXPECT_FALSE(ultimoDomicilioComprador(db(), key(), 1, 8, QStringLiteral("12'34"), b).has_value());
}

} // namespace

namespace {

// A generated declaration is marked changed by the first change of its records
// (a save, a change, a deletion, an address), in the change's own transaction;
// a refused change marks nothing, nor does any change of one not generated.
TEST_F(DetalleTest, CambiosTrasGenerarMarcanLaDeclaracion)
{
    // Created before any ddjj row exists, so this save cannot mark anything.
    const int primero = guardoVenta(db(), key(), venta(QStringLiteral("A"), 1));
    // Replaces ddjj with a single row for the key. Dj_Generada is set to the given text and
    // Dj_Modificada is left empty.
    const auto declaracion = [this](const char* generada) {
        db().execute(QStringLiteral("DELETE FROM ddjj"));
        db().execute(QStringLiteral("INSERT INTO ddjj (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                                    "Dj_Generada) VALUES (?, 'C', 1, 0, 0, 2006, 1, ?)"),
                     {key().cuit, QString::fromLatin1(generada)});
    };
    // A declaration counts as marked when Dj_Modificada holds any value.
    const auto modificada = [this] { return !db().scalar(QStringLiteral("SELECT Dj_Modificada FROM ddjj")).isNull(); };
    // Cases run in order and build on each other: the deletion removes the code 2 that the first
    // case added, and the refused save uses an empty name.
    const struct {
        const char* nombre;
        std::function<void()> cambio;
        bool marca;
    } casos[] = {
        {"alta", [this] { guardoVenta(db(), key(), venta(QStringLiteral("B"), 2)); }, true},
        {"modificacion", [this, primero] { guardoVenta(db(), key(), venta(QStringLiteral("A"), 7), primero); }, true},
        {"domicilio", [this, primero] { guardoDomicilio(db(), key(), primero, 1, domicilio()); }, true},
        {"baja", [this] { eliminoRegistro(db(), key(), Tipo::Corralones, 2); }, true},
        {"baja de un registro que no existe", [this] { EXPECT_THROW(eliminoRegistro(db(), key(), Tipo::Corralones, 99), Error); }, false},
        {"alta rechazada", [this] { EXPECT_THROW(guardoVenta(db(), key(), venta(QString(), 3)), Error); }, false},
    };
    // The ddjj row is rebuilt before every case, so a mark from one case never carries into the
    // next.
    for (const auto& c : casos) {
        declaracion("Si");
        EXPECT_TRUE(generadaSinCambios(db(), key())) << c.nombre;
        c.cambio();
        EXPECT_EQ(modificada(), c.marca) << c.nombre;
        EXPECT_EQ(generadaSinCambios(db(), key()), !c.marca) << c.nombre;
    }
    // With Dj_Generada set to No, a save marks nothing, and the declaration does not count as
    // generated without changes.
    declaracion("No");
    guardoVenta(db(), key(), venta(QStringLiteral("C"), 3));
    EXPECT_FALSE(modificada());
    EXPECT_FALSE(generadaSinCambios(db(), key()));
}

} // namespace
