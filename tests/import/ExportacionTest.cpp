// A declaration's records written as an import file and imported back.
#include "Fixture.h"

#include "common/Cli.h"
#include "common/Declaraciones.h"
#include "import/Exportacion.h"

#include <gtest/gtest.h>

namespace velda::test {
namespace {

using namespace velda::importacion;

// The columns that join a detail record to its address; they are left out when records are
// compared across declarations.
const QStringList kClave = {QStringLiteral("Cuit"),         QStringLiteral("Actividad"),    QStringLiteral("Dj_TipoDJ"),
                            QStringLiteral("Dj_NroRectif"), QStringLiteral("Dj_Secuencia"), QStringLiteral("Dj_Anio"),
                            QStringLiteral("Dj_Periodo"),   QStringLiteral("Com_Codigo")};

// One export round trip. The name becomes the test's suffix, and the delimiter matters only for
// delimited files.
struct Caso {
    const char* nombre;
    const char* actividad;
    TipoArchivo tipo;
    char delimitador;
};

class Exportacion : public ImportTest, public ::testing::WithParamInterface<Caso> {
protected:
    // Loads sample sales for activity C and sample works otherwise. exporto expects three records
    // from either.
    void SetUp() override
    {
        usarActividad(QString::fromLatin1(GetParam().actividad));
        if (key_.actividad == u"C")
            cargoVentas(app(), key_);
        else
            cargoObras(app(), key_);
    }
    // Record type 1 is used for sales and 2 for works, matching the layout and target table.
    int tipoReg() const { return key_.actividad == u"C" ? 1 : 2; }
    // A rectification of the same declaration, so each import round lands in a declaration of its
    // own.
    DeclarationKey rectificativa(int n) const
    {
        DeclarationKey k = key_;
        k.tipo = 2;
        k.rectif = n;
        return k;
    }
    QString exporto(const DeclarationKey& k, const QString& nombre)
    {
        const QString ruta = QDir(dir_.path()).filePath(nombre);
        EXPECT_EQ(exportoDeclaracion(app(), sistema(), k, tipoReg(), ruta, GetParam().tipo, QChar(GetParam().delimitador)), 3);
        return ruta;
    }
    // A failing ASSERT here returns only from this helper, and the test goes on to its
    // comparisons.
    void importo(const QString& ruta, const DeclarationKey& k)
    {
        Importador imp(app(), sistema(), k, tipoReg());
        ASSERT_EQ(imp.leo(ruta, GetParam().tipo, QChar(GetParam().delimitador)), FinLectura::Verificado) << imp.log().toStdString();
        imp.confirmo();
    }
    // Every column of every record and its address but the key and the import's date, one text a
    // record, sorted: the import numbers the records in order of name. With `comoDato`, an empty
    // field counts the same however it is kept: the entry screens keep "" and 0 where the import
    // keeps Null.
    QStringList registros(const DeclarationKey& k, bool comoDato)
    {
        const QString t = tablaDestino(tipoReg());
        QStringList on;
        for (const QString& c : kClave)
            on << QStringLiteral("d.%1 = Domicilio.%1").arg(c);
        const Condition c = detalle::condicionDetalle(k, QStringLiteral("d"));
        QStringList out;
        // A LEFT JOIN, so a record with no address still shows up, with that record's address
        // columns null.
        for (const Row& r : app().query(QStringLiteral("SELECT d.*, Domicilio.* FROM %1 d LEFT JOIN Domicilio ON %2 WHERE %3")
                                            .arg(t, on.join(QStringLiteral(" AND ")), c.sql),
                                        c.params)) {
            QStringList campos;
            const QStringList& nombres = r.columns().names();
            for (int i = 0; i < nombres.size(); ++i) {
                const QString& n = nombres[i];
                if (kClave.contains(n, Qt::CaseInsensitive) || n == u"Djd_FechaImportacion")
                    continue;
                const QVariant v = r.value(i);
                QString s = v.isNull() ? QStringLiteral("<nulo>") : v.toString();
                // Null, an empty text, and a zero street number or route all become <vacío>. For
                // example, a blank kept as "" by the screen and as Null by the import compare
                // equal.
                if (comoDato && (s == u"<nulo>" || (s.isEmpty() && v.typeId() == QMetaType::QString) ||
                                 ((n == u"n_Numero" || n == u"n_Ruta") && v.toDouble() == 0)))
                    s = QStringLiteral("<vacío>");
                campos << n + u'=' + s;
            }
            out << campos.join(u'|');
        }
        // Sorting makes the comparison independent of the codes the import assigns in name order.
        out.sort();
        return out;
    }
};

TEST_P(Exportacion, ImportadoEnOtraDeclaracionDaLosMismosRegistros)
{
    const QString primero = exporto(key_, QStringLiteral("primero.txt"));
    importo(primero, rectificativa(1));
    // The first round starts from screen-entered records, so blanks are compared by meaning.
    const QStringList original = registros(key_, true);
    ASSERT_EQ(original.size(), 3);
    EXPECT_EQ(registros(rectificativa(1), true), original);

    // Records that came from a file go out and back in column for column, and give the same file.
    const QString segundo = exporto(rectificativa(1), QStringLiteral("segundo.txt"));
    importo(segundo, rectificativa(2));
    // Both declarations here were filled by import, so every column must match as stored.
    EXPECT_EQ(registros(rectificativa(2), false), registros(rectificativa(1), false));
    const QString tercero = exporto(rectificativa(2), QStringLiteral("tercero.txt"));
    QFile a(segundo), b(tercero);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray bytes = a.readAll();
    // Exporting re-imported records gives the same bytes as the file they came from.
    EXPECT_EQ(bytes, b.readAll());
    // Three CR LF pairs and three LFs in total mean every line ends in CR LF and no bare LF
    // appears.
    EXPECT_EQ(bytes.count("\r\n"), 3);
    EXPECT_EQ(bytes.count('\n'), 3);
}

// The works delimited case uses '!' instead of ';'.
INSTANTIATE_TEST_SUITE_P(Exportacion, Exportacion,
                         ::testing::Values(Caso{"VentasAnchoFijo", "C", TipoArchivo::AnchoFijo, ';'},
                                           Caso{"VentasDelimitado", "C", TipoArchivo::Delimitado, ';'},
                                           Caso{"ObrasAnchoFijo", "E", TipoArchivo::AnchoFijo, ';'},
                                           Caso{"ObrasDelimitado", "E", TipoArchivo::Delimitado, '!'}),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

class Exportar : public ImportTest {
protected:
    // Calls the base SetUp first, then loads the three sample sales under key_.
    void SetUp() override
    {
        ImportTest::SetUp();
        cargoVentas(app(), key_);
    }
    QString ruta() const { return QDir(dir_.path()).filePath(QStringLiteral("ventas.txt")); }
    // Expects the export to throw, checks that no file was left behind, and returns the error
    // message.
    QString rehusa(TipoArchivo tipo, QChar delimitador = u';')
    {
        try {
            exportoDeclaracion(app(), sistema(), key_, 1, ruta(), tipo, delimitador);
            ADD_FAILURE() << "exportó";
        } catch (const Error& e) {
            EXPECT_FALSE(QFileInfo::exists(ruta()));
            return e.message();
        }
        return {};
    }
};

TEST_F(Exportar, LineasDelArchivo)
{
    exportoDeclaracion(app(), sistema(), key_, 1, ruta(), TipoArchivo::Delimitado, u';');
    QFile f(ruta());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file ends in CR LF, so splitting three lines gives four parts, the last one empty.
    const QStringList lineas = deCp1252(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lineas.size(), 4);
    EXPECT_EQ(lineas[0].toStdString(),
              "ÁLVAREZ & CÍA. S.R.L.;1;20-12345678-6;02/01/2006;12;345;0001-00000023;1234567;AV. SAN MARTIN;1234;0;0;"
              ";A;12;B;7;PUERTO VALDORA;2;1900;221;4567890;2214;9876543210;VENTAS@CORRALON.COM.AR;"
              "PORTON VERDE;1011234567;2;");
    EXPECT_EQ(lineas[1].toStdString(), "BENITEZ ANA;4;12345678;30/04/2006;1;99999999;;1;;0;0;2;35,5;;;;;SAN CIRILO;2;1902;;0;;0;;"
                                       "MANO IZQUIERDA;;2;");
    EXPECT_TRUE(lineas[3].isEmpty());

    exportoDeclaracion(app(), sistema(), key_, 1, ruta(), TipoArchivo::AnchoFijo);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray fijo = f.readAll();
    // Three records of 336 characters, each followed by CR LF: 3 × 338 = 1014 bytes.
    EXPECT_EQ(fijo.size(), 3 * (336 + 2));
    // The first 64 bytes hold the name padded to 50, one character for the document type, and the
    // 13-character CUIT: 50 + 1 + 13 = 64.
    EXPECT_EQ(fijo.mid(0, 64),
              importacion::aCp1252(QStringLiteral("ÁLVAREZ & CÍA. S.R.L.").leftJustified(50) + QStringLiteral("120-12345678-6")));
}

TEST_F(Exportar, UnDatoQueElArchivoNoPuedeLlevarLoRehusaEntero)
{
    // The km "35,5" carries a comma.
    EXPECT_EQ(rehusa(TipoArchivo::Delimitado, u',').toStdString(),
              "No se puede exportar el registro 2 (BENITEZ ANA): el campo ''Kilómetro'' contiene el delimitador ','. Elija otro "
              "delimitador o el ancho fijo.");
    // A 13-character emission number cannot fit its 8-character place in a fixed-width line.
    app().execute(QStringLiteral("UPDATE DatosCorralones SET Com_NroEmision = '0000000000345' WHERE Com_Codigo = 1"));
    EXPECT_EQ(rehusa(TipoArchivo::AnchoFijo).toStdString(),
              "No se puede exportar el registro 1 (ÁLVAREZ & CÍA. S.R.L.): el campo ''Número de Emisión'' tiene 13 caracteres y su "
              "lugar en el archivo de ancho fijo es de 8. Expórtelo como texto delimitado.");
    // A line break inside a field would split the record, so a delimited export refuses it.
    app().execute(QStringLiteral("UPDATE Domicilio SET t_Observacion = 'LÍNEA 1' || char(10) || 'LÍNEA 2' WHERE Com_Codigo = 2"));
    EXPECT_TRUE(rehusa(TipoArchivo::Delimitado).contains(QStringLiteral("''Observaciones'' contiene un salto de línea.")));
    app().execute(QStringLiteral("UPDATE DatosCorralones SET Com_ApellidoNombre = 'ŁUKASZ' WHERE Com_Codigo = 2"));
    // Stored around the entries: what their name filter refuses does not go out either.
    EXPECT_EQ(rehusa(TipoArchivo::Delimitado).toStdString(),
              "No se puede exportar el registro 2 (ŁUKASZ): el campo ''Apellido y Nombre / Razón Social'' contiene un caracter no "
              "válido: 'Ł'.");
}

TEST_F(Exportar, RegistrosQueLasReglasRehusanSalenComoEstan)
{
    // So that they can be mended in the file and imported back; the amount in the
    // tenths every other path shows of it.
    app().execute(QStringLiteral("UPDATE DatosCorralones SET Com_Importe = 12.34, Com_FechaEmision = NULL WHERE Com_Codigo = 2"));
    // With the address deleted, every address field of record 2 goes out empty.
    app().execute(QStringLiteral("DELETE FROM Domicilio WHERE Com_Codigo = 2"));
    exportoDeclaracion(app(), sistema(), key_, 1, ruta(), TipoArchivo::Delimitado, u'!');
    QFile f(ruta());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(deCp1252(f.readAll()).split(QStringLiteral("\r\n")).value(1).toStdString(),
              "BENITEZ ANA!4!12345678!!1!99999999!!123!!!!!!!!!!!!!!!!!!!!!");
}

TEST_F(Exportar, Orden)
{
    // The command line is expected to need the agent's formal data and the declaration row.
    app().execute(QStringLiteral("INSERT INTO DatosFormales (Cuit, Actividad) VALUES (?, 'C')"), {kAgente});
    app().execute(QStringLiteral("INSERT INTO ddjj (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                                 "Dj_Generada) VALUES (?, 'C', 1, 0, 0, 2006, 1, 'No')"),
                  {kAgente});
    const QString appDir = host_.appDir();
    // The host is stopped before the command line runs on its own against the same application
    // directory.
    host_.stop();
    const QStringList decl{QStringLiteral("export"),   QStringLiteral("--year"), QStringLiteral("2006"),
                           QStringLiteral("--period"), QStringLiteral("1"),      QStringLiteral("--type"),
                           QStringLiteral("1"),        QStringLiteral("--file"), ruta()};
    // Exit code 0 and a count message on stdout.
    Corrida c = corroCli(appDir, decl + QStringList{QStringLiteral("--delimiter"), QStringLiteral(";")});
    EXPECT_EQ(c.code, 0) << c.err.toStdString();
    EXPECT_EQ(c.out.toStdString(), QStringLiteral("Se exportaron 3 registro(s) a %1.\n").arg(ruta()).toStdString());
    EXPECT_TRUE(QFileInfo(ruta()).isFile());
    // A comma clashes with the km "35,5", so the run fails with code 1 even with --overwrite.
    c = corroCli(appDir, decl + QStringList{QStringLiteral("--delimiter"), QStringLiteral(","), QStringLiteral("--overwrite")});
    EXPECT_EQ(c.code, 1);
    EXPECT_TRUE(c.err.contains(QStringLiteral("contiene el delimitador ','"))) << c.err.toStdString();
    // Exit code 2 both for a run with '|', made while the file already exists and without
    // --overwrite, and for one whose arguments stop after --type 1, without --file.
    EXPECT_EQ(corroCli(appDir, decl + QStringList{QStringLiteral("--delimiter"), QStringLiteral("|")}).code, 2);
    EXPECT_EQ(corroCli(appDir, QStringList(decl).mid(0, 7)).code, 2);
}

} // namespace
} // namespace velda::test
