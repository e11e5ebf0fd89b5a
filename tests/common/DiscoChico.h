#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

// A small disk of its own (a tmpfs), to write onto a disk that fills up as a
// user's does. Mounting needs root, as the CI runs; elsewhere motivo() says why
// the test is skipped.
namespace velda::test {

class DiscoChico {
public:
    explicit DiscoChico(const char* tamanio = "size=64k")
    {
        punto_ = QDir(dir_.path()).filePath(QStringLiteral("disco"));
        QDir().mkpath(punto_);
        if (::geteuid() != 0) {
            motivo_ = QStringLiteral("montar un disco chico (tmpfs) requiere root");
            return;
        }
        if (::mount("tmpfs", QFile::encodeName(punto_).constData(), "tmpfs", 0, tamanio) != 0) {
            motivo_ = QStringLiteral("no se pudo montar un tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        montado_ = true;
    }
    ~DiscoChico()
    {
        if (montado_)
            ::umount2(QFile::encodeName(punto_).constData(), MNT_DETACH);
    }
    DiscoChico(const DiscoChico&) = delete;
    DiscoChico& operator=(const DiscoChico&) = delete;

    bool montado() const { return montado_; }
    std::string motivo() const { return motivo_.toStdString(); }
    QString path() const { return punto_; }
    // A folder on the disk, made when missing.
    QString carpeta(const QString& nombre) const
    {
        const QString c = QDir(punto_).filePath(nombre);
        QDir().mkpath(c);
        return c;
    }

    // Fills the disk with one file outside the folders of the test, leaving
    // `libres` bytes free (whole pages).
    void lleno(qint64 libres = 0)
    {
        const QByteArray relleno = QFile::encodeName(QDir(punto_).filePath(QStringLiteral(".relleno")));
        FILE* f = std::fopen(relleno.constData(), "wb");
        if (!f)
            return;
        const QByteArray pagina(4096, 'x');
        while (std::fwrite(pagina.constData(), 1, size_t(pagina.size()), f) == size_t(pagina.size()) && std::fflush(f) == 0) {
        }
        std::fclose(f);
        const qint64 lleno = QFileInfo(QFile::decodeName(relleno)).size();
        if (libres > 0 && ::truncate(relleno.constData(), std::max<qint64>(0, lleno - libres)) != 0)
            return;
    }

private:
    QTemporaryDir dir_;
    QString punto_;
    QString motivo_;
    bool montado_ = false;
};

} // namespace velda::test
