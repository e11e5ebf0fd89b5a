// The archive check reads what the packer wrote: archives of every form our
// packer makes pass, and each kind of damage is refused with its reason, even
// where the unpacked bytes are right and only the archive's own figures lie.
#include "common/Presentaciones.h"
#include "generation/Presentacion.h"
#include "shell/CommandRunner.h"
#include "store/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

using namespace velda;
using velda::test::leo;

namespace {

// Each test gets its own temporary folder holding DJVELDA.xml, the file every archive here packs
// and the check compares against.
class ArchivoZip : public ::testing::Test {
protected:
    void SetUp() override
    {
        QByteArray texto;
        // The numbers change on every line, so the compressed data runs well past the bytes that
        // the damage cases at datos + 10 and datos + 1000 reach into.
        for (int i = 0; i < 20000; ++i)
            texto += "<DATOS>" + QByteArray::number(i * 7919) + "</DATOS>\r\n";
        original = escribo(QStringLiteral("DJVELDA.xml"), texto);
    }

    // Writes bytes under a name in the folder and returns the path; writing over DJVELDA.xml
    // changes the original the check compares with.
    QString escribo(const QString& nombre, const QByteArray& bytes) const
    {
        const QString ruta = QDir(tmp.path()).filePath(nombre);
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return ruta;
    }

    QString empaco(const QStringList& opciones, const QString& archivo) const
    {
        const QString zip = QDir(tmp.path()).filePath(QStringLiteral("a.zip"));
        // zip adds to an existing archive rather than replacing it, so the old a.zip goes first.
        QFile::remove(zip);
        // -q keeps zip quiet and -j stores the bare file name, so the entry is DJVELDA.xml
        // whatever folder it came from; extra options such as -0 go between.
        ejecutarComando(QStringLiteral("zip"),
                        QStringList{QStringLiteral("-q"), QStringLiteral("-j")} + opciones + QStringList{zip, archivo});
        return zip;
    }

    // Why the check refused the archive, or empty when it passed.
    static QString refusal(const QString& zip, const QStringList& archivos)
    {
        // verificoArchivo throws Error carrying the reason for a refusal; returning normally means
        // the archive passed.
        try {
            verificoArchivo(zip, archivos);
            return {};
        } catch (const Error& e) {
            return e.message();
        }
    }

    QTemporaryDir tmp;
    QString original;
};

TEST_F(ArchivoZip, LasFormasQueEscribeElEmpaquetadorPasan)
{
    // An empty file packs into an entry with no data at all, the smallest form the check must
    // accept.
    const QString vacio = escribo(QStringLiteral("Control.xml"), {});
    EXPECT_EQ(refusal(empaco({}, original), {original}), QString());
    // -0 stores the file without compression.
    EXPECT_EQ(refusal(empaco({QStringLiteral("-0")}, original), {original}), QString());
    EXPECT_EQ(refusal(empaco({}, vacio), {vacio}), QString());

    // Packed from a pipe: zip64 figures in the local header; and into a pipe
    // too: the figures in a descriptor after the data.
    const QString guion = escribo(QStringLiteral("-"), leo(original));
    const QString zip = QDir(tmp.path()).filePath(QStringLiteral("b.zip"));
    for (const QString& linea :
         {QStringLiteral("cat \"$1\" | zip -q \"$2\" -"), QStringLiteral("cat \"$1\" | zip -q - - | cat > \"$2\"")}) {
        SCOPED_TRACE(linea.toStdString());
        QFile::remove(zip);
        // The script gets "sh" as $0, the file as $1 and the archive path as $2; in the second
        // line zip writes to a pipe as well, and cat copies that into $2.
        ejecutarComando(QStringLiteral("sh"), {QStringLiteral("-c"), linea, QStringLiteral("sh"), guion, zip});
        // Offset 22 of the first local header is the uncompressed size; 0xFFFFFFFF there means the
        // real size is recorded elsewhere, in a zip64 field or after the data, and the check must
        // find it there.
        EXPECT_EQ(qFromLittleEndian<quint32>(leo(zip).constData() + 22), 0xFFFFFFFFu);
        EXPECT_EQ(refusal(zip, {guion}), QString());
    }
}

TEST_F(ArchivoZip, CadaDanoSeRechazaConSuMotivo)
{
    // One sound archive, copied afresh for each case.
    const QByteArray bueno = leo(empaco({}, original));
    // PK\x01\x02 begins a central directory entry and PK\x05\x06 the end record; with one file the
    // first directory entry is DJVELDA.xml's.
    const qsizetype directorio = bueno.indexOf("PK\x01\x02");
    const qsizetype fin = bueno.lastIndexOf("PK\x05\x06");
    ASSERT_GT(directorio, 0);
    ASSERT_GT(fin, directorio);
    // The local header is 30 bytes, then the name (its length at offset 26) and an extra field
    // (its length at 28); the data begins after both, so an 11-byte name and an extra field of e
    // bytes put it at 41 + e.
    const qsizetype datos = 30 + qFromLittleEndian<quint16>(bueno.constData() + 26) + qFromLittleEndian<quint16>(bueno.constData() + 28);
    const qsizetype largo = leo(original).size();
    const auto pongo32 = [](QByteArray& b, qsizetype en, quint32 v) { qToLittleEndian(v, b.data() + en); };
    const auto pongo16 = [](QByteArray& b, qsizetype en, quint16 v) { qToLittleEndian(v, b.data() + en); };

    struct Caso {
        const char* nombre;
        std::function<void(QByteArray&)> dano;
        QString motivo; // what the refusal names after the archive's name
    };
    // Offsets follow the zip layout: in the local header 8 is the method, 14 the CRC-32 and 22 the
    // uncompressed size; in the directory entry 8 holds the flags whose bit 0 marks encryption, 10
    // the method, 16 the CRC-32, 24 the uncompressed size and 46 the first byte of the name; 16 in
    // the end record is where the directory starts. A case with an empty motivo checks only that
    // the archive is called damaged.
    const Caso casos[] = {
        {"cortado_a_la_mitad", [](QByteArray& b) { b.truncate(b.size() / 2); },
         QStringLiteral("no es un archivo zip completo (falta su directorio).")},
        {"sin_registro_final", [&](QByteArray& b) { b[fin] = 'X'; },
         QStringLiteral("no es un archivo zip completo (falta su directorio).")},
        {"directorio_fuera_del_archivo", [&](QByteArray& b) { pongo32(b, fin + 16, quint32(b.size())); },
         QStringLiteral("no es un archivo zip completo (falta su directorio).")},
        {"datos_alterados", [&](QByteArray& b) { b[datos + 1000] = char(b[datos + 1000] ^ 0x55); }, QString()},
        {"datos_cortados", [&](QByteArray& b) { b.remove(datos + 10, 1000); }, QString()},
        // The bytes unpack right; only the figures lie, which the authority's reader would trip on.
        {"crc_de_otro_contenido",
         [&](QByteArray& b) {
             // Both CRC copies change alike, so header and directory agree with each other and
             // only the data proves them wrong.
             pongo32(b, 14, 0x12345678);
             pongo32(b, directorio + 16, 0x12345678);
         },
         QStringLiteral("el CRC-32 de DJVELDA.xml no coincide con el de su directorio.")},
        {"encabezado_distinto_del_directorio", [&](QByteArray& b) { pongo32(b, 14, 0x12345678); },
         QStringLiteral("el encabezado de DJVELDA.xml no coincide con su directorio.")},
        {"tamano_de_mas",
         [&](QByteArray& b) {
             // Both sizes grow by one byte, so the refusal reports the true length against largo +
             // 1.
             pongo32(b, 22, qFromLittleEndian<quint32>(b.constData() + 22) + 1);
             pongo32(b, directorio + 24, qFromLittleEndian<quint32>(b.constData() + directorio + 24) + 1);
         },
         QStringLiteral("DJVELDA.xml mide %1 bytes y su directorio dice %2.").arg(largo).arg(largo + 1)},
        {"metodo_desconocido",
         [&](QByteArray& b) {
             // Both method fields are set to 12, so the refusal comes from the method itself, not
             // from a mismatch between them.
             pongo16(b, 8, 12);
             pongo16(b, directorio + 10, 12);
         },
         QStringLiteral("DJVELDA.xml usa un método de compresión que no se admite (12).")},
        {"cifrado", [&](QByteArray& b) { pongo16(b, directorio + 8, 1); }, QStringLiteral("DJVELDA.xml está cifrado.")},
        {"otro_nombre", [&](QByteArray& b) { b[directorio + 46] = 'X'; }, QStringLiteral("contiene XJVELDA.xml en lugar de DJVELDA.xml.")},
    };
    // Each case damages its own copy, written as d.zip, and is checked against the untouched
    // original.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QByteArray b = bueno;
        c.dano(b);
        const QString zip = escribo(QStringLiteral("d.zip"), b);
        const QString r = refusal(zip, {original});
        ASSERT_TRUE(r.startsWith(QStringLiteral("El archivo comprimido d.zip está dañado: "))) << r.toStdString();
        if (!c.motivo.isEmpty()) {
            // What follows the first colon and its blank is the reason; the prefix holds the only
            // colon before it.
            EXPECT_EQ(r.mid(r.indexOf(u':') + 2), c.motivo);
        }
    }
}

// The archive is packed first; then one byte at 5000 of the original changes with the size kept,
// so only comparing the unpacked bytes with the file can tell.
TEST_F(ArchivoZip, OtroContenidoConLasMismasCifrasNoPasa)
{
    // An archive that is sound in itself but holds other bytes than the original.
    const QString zip = empaco({}, original);
    QByteArray otro = leo(original);
    otro[5000] = 'Z';
    escribo(QStringLiteral("DJVELDA.xml"), otro);
    EXPECT_EQ(refusal(zip, {original}),
              QStringLiteral("El archivo comprimido a.zip está dañado: DJVELDA.xml no coincide con el original."));
}

} // namespace
