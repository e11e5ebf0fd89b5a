/*
 * Tests the import flow from file to database. Each case builds a file with `archivo` from lines
 * made by `venta` or `obraValida` through `delimitada` or `anchoFijo`, then reads it with an
 * importer's `leo`. It then checks the returned FinLectura, the exact log text and the rows staged
 * in Tmp_DatosCorralones, and after `confirmo` the rows in DatosCorralones and Domicilio. The
 * tests rely on the order leo, then pendiente, then confirmo; confirmo is expected to throw Error
 * after a reading that did not verify. Database failures are forced with temporary SQLite triggers
 * and a page limit, so the rollback and the log wording can be checked.
 */
#include "Fixture.h"

#include "details/Corralones.h"
#include "details/Domicilios.h"
#include "details/EmpConstructoras.h"

#include <sqlite3.h>

namespace velda::test {
namespace {

using namespace importacion;

// Starts from the fixture's valid sale for buyer `comprador` and replaces only field 0, the name.
// Two calls with the same name and buyer give identical lines, which the reader reports as
// duplicates; different names change the numbering order on commit.
QStringList venta(const QString& nombre, int comprador)
{
    QStringList v = ventaValida(comprador);
    v[0] = nombre;
    return v;
}

// Cancels when the reading reaches the given line.
class CancelaEn : public Progreso {
public:
    explicit CancelaEn(int linea) : linea_(linea) {}
    // The counter grows before the comparison. With linea_ = 3, the first two calls return false
    // and the third returns true.
    bool cancelar() override { return ++vistas_ >= linea_; }
    // Keeps every notice the reader raises, so a test can check both how many notices came and
    // their text.
    void aviso(const QString& m) override { avisos << m; }
    QStringList avisos;

private:
    int linea_;
    int vistas_ = 0;
};

// Adds nothing to ImportTest, which supplies app(), key_, archivo, importador and cuenta.
class EjecucionTest : public ImportTest {};

TEST_F(EjecucionTest, LogDeUnArchivoMixto)
{
    // A non-numeric branch number yields three messages for record 2; an amount of 0 yields two
    // for record 3.
    QStringList sucursal = venta(QStringLiteral("BRAVO"), 1);
    sucursal[4] = QStringLiteral("abc");
    QStringList importe = venta(QStringLiteral("CASAS"), 2);
    importe[7] = QStringLiteral("0");
    const QString ruta = archivo(QStringLiteral("mixto.txt"), {delimitada(venta(QStringLiteral("ZAPATA"), 0)), delimitada(sucursal),
                                                               delimitada(importe), delimitada(venta(QStringLiteral("ZAPATA"), 0))});
    auto imp = importador(1);
    // A single error anywhere makes the whole reading Fallido rather than skipping the bad lines.
    EXPECT_EQ(imp->leo(ruta, TipoArchivo::Delimitado, u';'), FinLectura::Fallido);
    // Expected layout: the header, then each record's messages in record order with its duplicate
    // note last, then the result block with the path set between bare newlines, then kFin.
    const QString esperado =
        kCabecera +
        QStringLiteral(
            "Error en Registro 2: los datos del campo ''Número de Sucursal''  deben ser Enteros y estar comprendidos entre "
            "'-32.768' y '32.767'\r\nValor leído = abc\r\n"
            "Error en Registro 2: los datos del campo ''Número de Sucursal'' son menores al mínimo!\r\nValor leído = abc\r\n"
            "Error en Registro 2: los datos del campo ''Número de Sucursal''  El número de sucursal debe estar entre 1 y 9999.\r\n"
            "Error en Registro 3: los datos del campo ''Importe'' son menores al mínimo!\r\nValor leído = 0\r\n"
            "Error en Registro 3: los datos del campo ''Importe''  El importe debe estar entre 1 y 999999999.\r\n"
            "Error en Registro 4: Registro duplicado.\r\n"
            "\r\n - RESULTADO: La Verificación del archivo\n") +
        ruta + QStringLiteral("\n ha fracasado, ningún Registro se Importará.\r\n") + kFin;
    EXPECT_EQ(imp->log(), esperado);
    EXPECT_FALSE(imp->pendiente());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Tmp_DatosCorralones")), 4); // every line is staged
    // A failed reading leaves nothing pending, so confirmo refuses and the declaration table stays
    // empty.
    EXPECT_THROW(imp->confirmo(), Error);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosCorralones")), 0);
}

// A repeated line is told after its own messages and before the next line's, wherever it stands.
TEST_F(EjecucionTest, DuplicadoEntreLineasConErrores)
{
    QStringList importe = venta(QStringLiteral("ZAPATA"), 0); // the amount is no part of what makes a line repeated
    importe[7] = QStringLiteral("0");
    QStringList sucursal = venta(QStringLiteral("BRAVO"), 1);
    sucursal[4] = QStringLiteral("abc");
    // The empty QString becomes a blank record 4. Record 2 repeats record 1 despite its amount,
    // and record 5 repeats record 1 as well. Record 2's duplicate note must come after its field
    // errors and before record 3's.
    const QString ruta = archivo(QStringLiteral("repetidas.txt"),
                                 {delimitada(venta(QStringLiteral("ZAPATA"), 0)), delimitada(importe), delimitada(sucursal), QString(),
                                  delimitada(venta(QStringLiteral("ZAPATA"), 0)), delimitada(venta(QStringLiteral("CASAS"), 2))});
    auto imp = importador(1);
    EXPECT_EQ(imp->leo(ruta, TipoArchivo::Delimitado, u';'), FinLectura::Fallido);
    const QString esperado =
        kCabecera +
        QStringLiteral(
            "Error en Registro 2: los datos del campo ''Importe'' son menores al mínimo!\r\nValor leído = 0\r\n"
            "Error en Registro 2: los datos del campo ''Importe''  El importe debe estar entre 1 y 999999999.\r\n"
            "Error en Registro 2: Registro duplicado.\r\n"
            "Error en Registro 3: los datos del campo ''Número de Sucursal''  deben ser Enteros y estar comprendidos entre "
            "'-32.768' y '32.767'\r\nValor leído = abc\r\n"
            "Error en Registro 3: los datos del campo ''Número de Sucursal'' son menores al mínimo!\r\nValor leído = abc\r\n"
            "Error en Registro 3: los datos del campo ''Número de Sucursal''  El número de sucursal debe estar entre 1 y 9999.\r\n"
            "Error en Registro 4: la línea está en blanco.\r\n"
            "Error en Registro 5: Registro duplicado.\r\n"
            "\r\n - RESULTADO: La Verificación del archivo\n") +
        ruta + QStringLiteral("\n ha fracasado, ningún Registro se Importará.\r\n") + kFin;
    EXPECT_EQ(imp->log(), esperado);
}

TEST_F(EjecucionTest, ConfirmoNumeraPorNombreDespuesDelMayor)
{
    // A record already stored with Com_Codigo 7 makes the import number its records after the
    // highest code, so they become 8, 9 and 10.
    app().execute(
        QStringLiteral("INSERT INTO DatosCorralones (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                       "Com_Codigo, Com_ApellidoNombre, Com_NroSucursal, Com_NroEmision) VALUES (?,?,1,0,0,2006,1,7,'PREVIO',9,'9')"),
        {kAgente, QStringLiteral("C")});
    // The file order is CASAS, ACOSTA, BRAVO. The codes follow name order instead: ACOSTA gets 8,
    // BRAVO 9 and CASAS 10.
    QStringList c = venta(QStringLiteral("CASAS"), 0), a = venta(QStringLiteral("ACOSTA"), 1), b = venta(QStringLiteral("BRAVO"), 2);
    // The expectations below want "00000123" stored as "123", without its leading zeros.
    a[5] = QStringLiteral("00000123");
    b[5] = QStringLiteral("124");
    c[5] = QStringLiteral("125");
    // A full ten-digit partida, split below as 123, 456789 and check digit 0. Field 27 differs
    // between the lines, and the n_Partido expectations depend on it.
    b[26] = QStringLiteral("1234567890");
    b[27] = QStringLiteral("3");
    c[27] = QStringLiteral("1");
    const QString ruta = archivo(QStringLiteral("v.txt"), {delimitada(c), delimitada(a), delimitada(b)});
    auto imp = importador(1);
    // The log is printed when this assert fails, to show which check refused the file.
    ASSERT_EQ(imp->leo(ruta, TipoArchivo::Delimitado, u';'), FinLectura::Verificado) << imp->log().toStdString();
    EXPECT_TRUE(imp->log().endsWith(QStringLiteral(" - RESULTADO: La Verificación del archivo ") + ruta +
                                    QStringLiteral(" ha sido exitosa.\r\n -                      Se Importarán 3 registro(s).\r\n\r\n") +
                                    kFin));
    ASSERT_TRUE(imp->pendiente());
    // Nothing reaches the declaration before the user accepts.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosCorralones")), 1);
    // Confirming appends the import result after the verification log, so the log ends with two
    // kFin-closed blocks.
    imp->confirmo();
    EXPECT_FALSE(imp->pendiente());
    EXPECT_TRUE(imp->log().endsWith(kFin + QStringLiteral("\r\n - RESULTADO: La Importación del archivo ") + ruta +
                                    QStringLiteral(" ha sido exitosa.\r\n -                      Se Importaron 3 registro(s).\r\n\r\n") +
                                    kFin));

    // Only codes above 7 are selected, which leaves out the record inserted before the import.
    const Rows r = app().query(QStringLiteral("SELECT d.Com_Codigo, d.Com_ApellidoNombre, d.Com_NroEmision, d.Com_Importe, d.Com_CUIT, "
                                              "m.n_NroPdo, m.n_NroPda, m.n_DigitoV, m.n_Partido, m.Djd_TipoDomicilio, m.n_Numero, m.t_Km "
                                              "FROM DatosCorralones d JOIN Domicilio m ON m.Com_Codigo = d.Com_Codigo "
                                              "WHERE d.Com_Codigo > 7 ORDER BY d.Com_Codigo"));
    ASSERT_EQ(r.size(), 3u);
    const char* nombres[] = {"ACOSTA", "BRAVO", "CASAS"};
    const char* emisiones[] = {"123", "124", "125"};
    for (int i = 0; i < 3; ++i) {
        // Codes run 8, 9, 10 in the name order ACOSTA, BRAVO, CASAS.
        EXPECT_EQ(r[i].integer(u"Com_Codigo"), 8 + i);
        EXPECT_EQ(r[i].text(u"Com_ApellidoNombre"), QString::fromLatin1(nombres[i]));
        EXPECT_EQ(r[i].text(u"Com_NroEmision"), QString::fromLatin1(emisiones[i]));
        // Each line carries the same amount; 1234.5 is the value of 12345 tenths checked again
        // through the screen below.
        EXPECT_DOUBLE_EQ(r[i].number(u"Com_Importe"), 1234.5);
        EXPECT_EQ(r[i].integer(u"Djd_TipoDomicilio"), 1);
        EXPECT_TRUE(r[i].isNull(u"t_Km"));
    }
    // The CUIT as the screen stores it, so the screen's per-buyer lookups find the imported sale.
    EXPECT_EQ(r[0].text(u"Com_CUIT"), QStringLiteral("20-12345679-4"));
    // Exactly one record of this declaration and type belongs to buyer 0's CUIT.
    EXPECT_EQ(detalle::registrosDelComprador(app(), key_, 1, QStringLiteral("20-12345679-4")), 1);
    // A partida of 0 as the address editor stores it; a full one cut in three.
    EXPECT_EQ(r[0].text(u"n_NroPdo"), QStringLiteral("000"));
    EXPECT_EQ(r[0].text(u"n_NroPda"), QStringLiteral("000000"));
    EXPECT_EQ(r[1].text(u"n_NroPdo"), QStringLiteral("123"));
    EXPECT_EQ(r[1].text(u"n_NroPda"), QStringLiteral("456789"));
    EXPECT_EQ(r[1].integer(u"n_DigitoV"), 0);
    EXPECT_EQ(r[0].integer(u"n_Partido"), 555);
    EXPECT_EQ(r[1].integer(u"n_Partido"), 999);
    EXPECT_EQ(r[2].integer(u"n_Partido"), 0);
    // The screen reads back what the file said.
    const auto leida = detalle::leoVenta(app(), key_, 8);
    ASSERT_TRUE(leida);
    EXPECT_EQ(leida->fechaEmision, QDate(2006, 2, 15));
    EXPECT_EQ(leida->sucursal, 1);
    EXPECT_EQ(leida->importe, Importe::deDecimos(12345));
    EXPECT_EQ(leida->documento, QStringLiteral("20-12345679-4"));
    // The screen's duplicate check sees an imported invoice.
    EXPECT_TRUE(detalle::ventaDuplicada(app(), key_, 1, 123, std::nullopt));
}

// The staging rows are written while the next lines are read: a write that fails
// past the first rows ends the reading as failed, says why, and leaves no row.
TEST_F(EjecucionTest, FallaAlGuardarUnaLineaTerminaLaLectura)
{
    QStringList lineas;
    // Each of the 700 lines gets its own document and emission number, so no line is a duplicate
    // of another.
    for (int i = 0; i < 700; ++i) {
        QStringList v = venta(QStringLiteral("CLIENTE %1").arg(i), 0);
        v[1] = QStringLiteral("4"); // a DNI, so that one buyer may repeat
        v[2] = QString::number(1000000 + i);
        v[5] = QString::number(1 + i);
        lineas << delimitada(v);
    }
    const QString ruta = archivo(QStringLiteral("v.txt"), lineas);
    // The trigger fires only when 600 staging rows already exist, so it aborts the 601st insert
    // after many rows have been written.
    app().execute(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON Tmp_DatosCorralones WHEN (SELECT Count(*) FROM "
                                 "Tmp_DatosCorralones) = 600 BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END"));
    auto imp = importador(1);
    EXPECT_EQ(imp->leo(ruta, TipoArchivo::Delimitado, u';'), FinLectura::Fallido);
    // The log must name the internal step and carry the engine's message.
    EXPECT_TRUE(imp->log().contains(QStringLiteral("Error interno en funcion ImportarF: ")) && imp->log().contains(u"falla de prueba"))
        << imp->log().toStdString();
    EXPECT_FALSE(imp->pendiente());
    // The rows written before the failure are removed as well.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Tmp_DatosCorralones")), 0);
    // The same importer object is reused after the trigger is dropped. This shows that a failed
    // reading leaves it able to read again.
    app().execute(QStringLiteral("DROP TRIGGER temp.falla"));
    // The same reading again goes through whole.
    EXPECT_EQ(imp->leo(ruta, TipoArchivo::Delimitado, u';'), FinLectura::Verificado) << imp->log().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Tmp_DatosCorralones")), 700);
}

// A failure halfway through the commit leaves nothing of the file, and is said
// in Spanish, in the box and in the log the user keeps.
TEST_F(EjecucionTest, FallaAMitadNoDejaNadaYQuedaEnElLog)
{
    struct Caso {
        const char* nombre;
        const char* sql;
        QString mensaje;
    };
    // First case: the trigger aborts when the second record's address is inserted, after the first
    // record has been written. Second case: max_page_count stops the database from growing, and
    // each address insert tries to add a 2 MB blob, so the engine reports a full database. The
    // import is expected to turn that into the Spanish message.
    const Caso casos[] = {
        {"error_del_motor_en_el_segundo_domicilio",
         "CREATE TEMP TRIGGER falla BEFORE INSERT ON Domicilio WHEN NEW.Com_Codigo = 2 BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END",
         QStringLiteral("falla de prueba")},
        // The database may not grow: the engine's own "database or disk is full".
        {"disco_lleno",
         "CREATE TABLE Relleno (b BLOB); CREATE TEMP TRIGGER falla BEFORE INSERT ON Domicilio BEGIN INSERT INTO Relleno VALUES "
         "(zeroblob(2000000)); END; PRAGMA max_page_count = 1",
         QStringLiteral("No se pudo escribir la base de datos VELDA.db: el disco está lleno. Libere espacio y vuelva a intentarlo.")},
    };
    const QString ruta =
        archivo(QStringLiteral("v.txt"), {delimitada(venta(QStringLiteral("A"), 0)), delimitada(venta(QStringLiteral("B"), 1))});
    // Each case uses a fresh importer, verifies the same two-line file, and only then installs its
    // failure, so only confirmo meets it.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto imp = importador(1);
        ASSERT_EQ(imp->leo(ruta, TipoArchivo::Delimitado, u';'), FinLectura::Verificado);
        char* msg = nullptr;
        // Removes the previous case's trigger before the next one is created under the same name.
        ASSERT_EQ(sqlite3_exec(app().handle(), "DROP TRIGGER IF EXISTS temp.falla", nullptr, nullptr, &msg), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(app().handle(), c.sql, nullptr, nullptr, &msg), SQLITE_OK);
        QString mensaje;
        // confirmo must throw; its message is kept to check that the log repeats it word for word.
        try {
            imp->confirmo();
            ADD_FAILURE() << "importó";
        } catch (const Error& e) {
            mensaje = e.message();
        }
        EXPECT_TRUE(mensaje.contains(c.mensaje)) << mensaje.toStdString();
        // Neither table keeps anything from either record, so the first record's rows were rolled
        // back too.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosCorralones")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Domicilio")), 0);
        EXPECT_FALSE(imp->pendiente());
        // The failure block carries the exception message between the path line and the closing
        // line.
        EXPECT_TRUE(imp->log().endsWith(kFin + QStringLiteral("\r\n - RESULTADO: La Importación del archivo ") + ruta +
                                        QStringLiteral(" ha fracasado.\r\n -                      ") + mensaje +
                                        QStringLiteral("\r\n -                      Ningún registro se importó.\r\n\r\n") + kFin))
            << imp->log().toStdString();
    }
}

// No more records than the presentation can number: refused when the file is
// read, with what the declaration has and can take, before anything is stored.
TEST_F(EjecucionTest, ArchivoQueExcedeElLimiteDeRegistros)
{
    // One screen record whose code is moved to 99997. Against the limit of 99,999 this leaves room
    // for two more, 99998 and 99999.
    detalle::Venta v = ventaDePantalla(QStringLiteral("YA CARGADO"), cuitComprador(0), 9);
    detalle::guardoVenta(app(), key_, v);
    app().execute(QStringLiteral("UPDATE DatosCorralones SET Com_Codigo = 99997"));

    const QString tres =
        archivo(QStringLiteral("tres.txt"), {delimitada(venta(QStringLiteral("A"), 1)), delimitada(venta(QStringLiteral("B"), 2)),
                                             delimitada(venta(QStringLiteral("C"), 3))});
    auto imp = importador(1);
    // Three records do not fit in the two free codes, so the reading itself fails and the message
    // gives the counts.
    EXPECT_EQ(imp->leo(tres, TipoArchivo::Delimitado, u';'), FinLectura::Fallido);
    EXPECT_TRUE(imp->log().contains(QStringLiteral("\r\nError: El archivo tiene 3 registro(s). Una declaración jurada admite hasta 99.999 "
                                                   "registros. Esta tiene 1 registro(s) y admite 2 más.\r\n")))
        << imp->log().toStdString();
    EXPECT_TRUE(imp->log().contains(QStringLiteral(" ha fracasado, ningún Registro se Importará.")));
    EXPECT_FALSE(imp->pendiente());
    EXPECT_THROW(imp->confirmo(), Error);
    // The record stored before the import is still the only one.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosCorralones")), 1);

    // Two fit; a record added meanwhile leaves room for one: the commit refuses it whole.
    const QString dos =
        archivo(QStringLiteral("dos.txt"), {delimitada(venta(QStringLiteral("A"), 1)), delimitada(venta(QStringLiteral("B"), 2))});
    // Two records fit, so this reading verifies.
    ASSERT_EQ(imp->leo(dos, TipoArchivo::Delimitado, u';'), FinLectura::Verificado) << imp->log().toStdString();
    // A new emission number keeps the second screen record from being a duplicate. Saving it takes
    // one of the two free codes before the commit.
    v.nroEmision = 10;
    detalle::guardoVenta(app(), key_, v);
    try {
        // The commit checks the room again and refuses the whole file: 2 records stored, room for
        // 1 more.
        imp->confirmo();
        ADD_FAILURE() << "importó";
    } catch (const Error& e) {
        EXPECT_EQ(e.message().toStdString(),
                  "Una declaración jurada admite hasta 99.999 registros. Esta tiene 2 registro(s) y admite 1 más.");
    }
    // Only the two screen records remain, and no address came from the file.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosCorralones")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Domicilio")), 0);
}

TEST_F(EjecucionTest, CancelarEnLaTerceraLinea)
{
    // Record 2 has amount 0, so its errors appear in the log before the cancel.
    QStringList mala = venta(QStringLiteral("B"), 1);
    mala[7] = QStringLiteral("0");
    const QString ruta =
        archivo(QStringLiteral("v.txt"), {delimitada(venta(QStringLiteral("A"), 0)), delimitada(mala),
                                          delimitada(venta(QStringLiteral("C"), 2)), delimitada(venta(QStringLiteral("D"), 3))});
    auto imp = importador(1);
    CancelaEn cancela(3);
    EXPECT_EQ(imp->leo(ruta, TipoArchivo::Delimitado, u';', &cancela), FinLectura::Cancelado);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Tmp_DatosCorralones")), 2);
    EXPECT_FALSE(imp->pendiente());
    EXPECT_EQ(imp->log(),
              kCabecera +
                  QStringLiteral("Error en Registro 2: los datos del campo ''Importe'' son menores al mínimo!\r\nValor leído = 0\r\n"
                                 "Error en Registro 2: los datos del campo ''Importe''  El importe debe estar entre 1 y 999999999.\r\n\r\n"
                                 " - RESULTADO: La Importación del Archivo ") +
                  ruta + QStringLiteral(" ha sido cancelada por el usuario.\r\n\r\n") + kFin);
}

// The blank line just before the line where the user cancels is told, as it was read.
TEST_F(EjecucionTest, CancelarTrasUnaLineaEnBlanco)
{
    const QString ruta =
        archivo(QStringLiteral("v.txt"), {delimitada(venta(QStringLiteral("A"), 0)), QString(), delimitada(venta(QStringLiteral("C"), 2)),
                                          delimitada(venta(QStringLiteral("D"), 3))});
    auto imp = importador(1);
    // With linea_ = 2 the reading stops with one staged row, yet the blank record 2 still appears
    // in the log.
    CancelaEn cancela(2);
    EXPECT_EQ(imp->leo(ruta, TipoArchivo::Delimitado, u';', &cancela), FinLectura::Cancelado);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Tmp_DatosCorralones")), 1);
    EXPECT_EQ(imp->log(), kCabecera +
                              QStringLiteral("Error en Registro 2: la línea está en blanco.\r\n\r\n"
                                             " - RESULTADO: La Importación del Archivo ") +
                              ruta + QStringLiteral(" ha sido cancelada por el usuario.\r\n\r\n") + kFin);
}

TEST_F(EjecucionTest, FinesDeLineaYCodigoDePagina)
{
    // The layout of record type 1 read from the system database gives the column widths for
    // anchoFijo.
    const Diseno d = cargoDiseno(sistema(), 1);
    // The four lines end in CR, LF, CR LF and no break, and are encoded in cp1252 so that Ñ is a
    // single byte.
    QByteArray contenido = aCp1252(anchoFijo(d, venta(QStringLiteral("MUÑOZ"), 0))) + "\r";
    contenido += aCp1252(anchoFijo(d, venta(QStringLiteral("BRAVO"), 1))) + "\n";
    contenido += aCp1252(anchoFijo(d, venta(QStringLiteral("CASAS"), 2))) + "\r\n";
    contenido += aCp1252(anchoFijo(d, venta(QStringLiteral("DIAZ"), 3))); // no break after the last line
    const QString ruta = archivo(QStringLiteral("fijo.txt"), contenido);
    auto imp = importador(1);
    ASSERT_EQ(imp->leo(ruta, TipoArchivo::AnchoFijo, u';'), FinLectura::Verificado) << imp->log().toStdString();
    // Every kind of line ending counts as the end of one record, so exactly four are read.
    EXPECT_EQ(imp->registrosLeidos(), 4);
    // The fixed-width field comes back padded, hence the trim. The name must decode from cp1252
    // with its Ñ intact.
    EXPECT_EQ(imp->registroStaging(0).value(0).toString().trimmed(), QStringLiteral("MUÑOZ"));
    imp->confirmo();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosCorralones WHERE Com_ApellidoNombre = ?"), {QStringLiteral("MUÑOZ")}), 1);
}

TEST_F(EjecucionTest, LineaQueAbortaLaLecturaSeNombra)
{
    const Diseno d = cargoDiseno(sistema(), 1);
    // The full width of one fixed-width record, used to word the expected reason.
    const int largo = largoDeDiseno(d);
    // For fixed width, the third line is one character too long. For delimited, its last delimiter
    // is chopped off, leaving one fewer than the layout's field count.
    const struct {
        TipoArchivo tipo;
        QString tercera; // the line that aborts the reading
        QString aviso;
        QString motivo;
    } casos[] = {
        {TipoArchivo::AnchoFijo, anchoFijo(d, venta(QStringLiteral("C"), 2)) + u'X',
         QStringLiteral("La Longitud de Registro de este Archivo No se Corresponde con la indicada,\nVerifique el archivo de entrada!"),
         QStringLiteral("Error en Registro 3: tiene %1 caracteres y el registro %2.").arg(largo + 1).arg(largo)},
        {TipoArchivo::Delimitado, delimitada(venta(QStringLiteral("C"), 2)).chopped(1),
         QStringLiteral("No se ha encontrado la cantidad necesaria de Delimitadores,\nVerifique el archivo de entrada!"),
         QStringLiteral("Error en Registro 3: tiene %1 delimitadores y el diseño pide %2.").arg(d.size() - 1).arg(d.size())},
    };
    for (const auto& c : casos) {
        const bool fijo = c.tipo == TipoArchivo::AnchoFijo;
        // Builds the other lines in the same format as the case.
        auto linea = [&](const QString& nombre, int i) { return fijo ? anchoFijo(d, venta(nombre, i)) : delimitada(venta(nombre, i)); };
        const QString ruta = archivo(QStringLiteral("corta.txt"), {linea(QStringLiteral("A"), 0), linea(QStringLiteral("B"), 1), c.tercera,
                                                                   linea(QStringLiteral("D"), 3)});
        auto imp = importador(1);
        // Never cancels within four lines; it is passed only to collect notices.
        CancelaEn nunca(1000);
        EXPECT_EQ(imp->leo(ruta, c.tipo, u';', &nunca), FinLectura::Fallido);
        ASSERT_EQ(nunca.avisos.size(), 1);
        // The notice joins the warning and the reason with a single newline.
        EXPECT_EQ(nunca.avisos[0], c.aviso + u'\n' + c.motivo);
        // The log writes the warning's newlines as CR LF, then the reason, then the failed
        // verification block.
        EXPECT_EQ(imp->log(), kCabecera + QString(c.aviso).replace(u'\n', QStringLiteral("\r\n")) + QStringLiteral("\r\n") + c.motivo +
                                  QStringLiteral("\r\n\r\n - RESULTADO: La Verificación del archivo\n") + ruta +
                                  QStringLiteral("\n ha fracasado, ningún Registro se Importará.\r\n") + kFin);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Tmp_DatosCorralones")), 2);
    }
}

TEST_F(EjecucionTest, VariasFacturasDeUnMismoComprador)
{
    // The same buyer and name, but the emission numbers 123 (from the default sale), 124 and 125
    // keep the three lines from being duplicates.
    QStringList segunda = venta(QStringLiteral("PEREZ JUAN"), 0), tercera = venta(QStringLiteral("PEREZ JUAN"), 0);
    segunda[5] = QStringLiteral("124");
    tercera[5] = QStringLiteral("125");
    const QString ruta =
        archivo(QStringLiteral("v.txt"), {delimitada(venta(QStringLiteral("PEREZ JUAN"), 0)), delimitada(segunda), delimitada(tercera)});
    auto imp = importador(1);
    ASSERT_EQ(imp->leo(ruta, TipoArchivo::Delimitado, u';'), FinLectura::Verificado) << imp->log().toStdString();
    imp->confirmo();
    EXPECT_EQ(detalle::registrosDelComprador(app(), key_, 1, cuitComprador(0)), 3);
}

TEST_F(EjecucionTest, LaLineaDelRegistroNombraSuCampo)
{
    // Activity E switches the fixture to construction works, read with record type 2.
    usarActividad(QStringLiteral("E"));
    QStringList o = obraValida(0);
    // A nonzero expediente that fails the rule gets a message naming the field.
    o[9] = QStringLiteral("GH0000000001");
    auto imp = importador(2);
    EXPECT_EQ(imp->leo(archivo(QStringLiteral("o.txt"), {delimitada(o)}), TipoArchivo::Delimitado, u';'), FinLectura::Fallido);
    EXPECT_TRUE(imp->log().startsWith(kCabecera + QStringLiteral("Error en Registro 1: los datos del campo ''Expediente Municipal'' "
                                                                 "Debe ingresar un número mayor a cero.\r\n")))
        << imp->log().toStdString();
}

TEST_F(EjecucionTest, CampoDelimitadoMasLargoQueSuColumna)
{
    // Not a required field, so the layout's own length rule does not look at it.
    QStringList v = venta(QStringLiteral("A"), 0);
    // 5 characters of "JUAN@" plus 36 X's gives 41, one more than the column's 40.
    const QString mail = QStringLiteral("JUAN@") + QString(36, u'X');
    v[24] = mail;
    const QString ruta = archivo(QStringLiteral("largo.txt"), {delimitada(v), delimitada(venta(QStringLiteral("B"), 1))});
    auto imp = importador(1);
    EXPECT_EQ(imp->leo(ruta, TipoArchivo::Delimitado, u';'), FinLectura::Fallido);
    EXPECT_TRUE(imp->log().contains(QStringLiteral("Error en Registro 1: los datos del campo ''E-Mail'' deben tener como máximo una "
                                                   "longitud de 40 caracteres.\r\nValor leído = ") +
                                    mail + QStringLiteral("; Longitud leída = 41\r\n")))
        << imp->log().toStdString();
    EXPECT_FALSE(imp->pendiente());
    // Every line is still staged for the record viewer.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Tmp_DatosCorralones")), 2);
}

TEST_F(EjecucionTest, ObrasConExpedienteVacioYSinDiseno)
{
    usarActividad(QStringLiteral("E"));
    QStringList o1 = obraValida(0), o2 = obraValida(1);
    // An empty expediente is accepted and, after the commit, stored as NULL.
    o1[9] = QString();
    o2[9] = QString();
    o2[0] = QStringLiteral("OTRA OBRA");
    auto imp = importador(2);
    ASSERT_EQ(imp->leo(archivo(QStringLiteral("o.txt"), {delimitada(o1), delimitada(o2)}), TipoArchivo::Delimitado, u';'),
              FinLectura::Verificado)
        << imp->log().toStdString();
    imp->confirmo();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosEmpConstructoras WHERE Com_ExpedienteMun IS NULL")), 2);
    // Each work's address is stored with address type 2.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Domicilio WHERE Djd_TipoDomicilio = 2")), 2);
    const auto leida = detalle::leoObra(app(), key_, 1);
    ASSERT_TRUE(leida);
    EXPECT_EQ(leida->fechaInicio, QDate(2006, 1, 10));
    EXPECT_EQ(leida->fechaFin, QDate(2006, 12, 20));
    EXPECT_EQ(leida->supCub, 120);

    // Record type 7 has no layout, so the reading ends as SinDiseno. The log is then only that one
    // line, without header or kFin.
    auto ninguno = importador(7);
    EXPECT_EQ(ninguno->leo(archivo(QStringLiteral("x.txt"), QByteArray("a\r\n")), TipoArchivo::Delimitado, u';'), FinLectura::SinDiseno);
    EXPECT_EQ(ninguno->log(), QStringLiteral("Error: No hay Registros Cargados en el diseño del Archivo de Entrada.\r\n"));
}

TEST_F(EjecucionTest, DeclaracionDeMultasNoImporta)
{
    // A declaration key of type 3 makes importador throw as soon as it is built.
    key_.tipo = 3;
    try {
        importador(1);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Una declaración jurada de Pago de multas sólo admite multas."));
    }
}

TEST_F(EjecucionTest, GuardarElLog)
{
    const QString destino = QDir(dir_.path()).filePath(QStringLiteral("res.txt"));
    // guardoLog writes cp1252, where ñ is the single byte 0xF1 and the CR LF is kept as given.
    guardoLog(destino, QStringLiteral("Año\r\n"));
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("A\xf1o\r\n"));
    // A path whose directories do not exist makes guardoLog throw Error.
    EXPECT_THROW(guardoLog(QDir(dir_.path()).filePath(QStringLiteral("no/existe/res.txt")), QStringLiteral("x")), Error);
}

} // namespace
} // namespace velda::test
