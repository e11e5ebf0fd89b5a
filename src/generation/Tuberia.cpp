#include "Tuberia.h"

namespace velda {

namespace {
constexpr size_t kFilasPorLote = 512;
constexpr size_t kLotesEnCamino = 4; // bounds the memory: the reader waits beyond it
} // namespace

Tuberia::Tuberia(int columnas, Escritor escritor)
    : columnas_(size_t(columnas)), escritor_(std::move(escritor)), hilo_([this] { trabajo(); })
{}

Tuberia::~Tuberia()
{
    {
        // Unwritten rows are dropped: whoever stopped early is not waiting for them.
        std::lock_guard l(m_);
        cerrado_ = true;
        llenos_.clear();
    }
    cambio_.notify_all();
    if (hilo_.joinable())
        hilo_.join();
}

bool Tuberia::agrego(const Cursor& c)
{
    if (!actual_) {
        std::unique_lock l(m_);
        if (fallo_)
            return false;
        if (libres_.empty()) {
            actual_ = std::make_unique<Lote>();
        } else {
            actual_ = std::move(libres_.back());
            libres_.pop_back();
        }
        actual_->valores.clear();
        actual_->textos.clear();
        actual_->desde.clear();
        actual_->filas = 0;
    }
    Lote& lote = *actual_;
    for (size_t i = 0; i < columnas_; ++i) {
        ValorCrudo v = ValorCrudo::de(c, int(i));
        if (v.tipo == Cursor::Kind::Text || v.tipo == Cursor::Kind::Blob) {
            // Pointed at once the lote is full: its bytes may still move until then.
            lote.desde.push_back({lote.textos.size(), v.texto.size()});
            lote.textos.append(v.texto.data(), size_t(v.texto.size()));
            v.texto = {};
        }
        lote.valores.push_back(v);
    }
    if (++lote.filas >= kFilasPorLote)
        entrego();
    return true;
}

void Tuberia::entrego()
{
    Lote& lote = *actual_;
    size_t k = 0;
    for (ValorCrudo& v : lote.valores)
        if (v.tipo == Cursor::Kind::Text || v.tipo == Cursor::Kind::Blob) {
            const auto [desde, largo] = lote.desde[k++];
            v.texto = QByteArrayView(lote.textos.data() + desde, largo);
        }
    std::unique_lock l(m_);
    cambio_.wait(l, [this] { return llenos_.size() < kLotesEnCamino || fallo_; });
    if (!fallo_)
        llenos_.push_back(std::move(actual_));
    actual_.reset();
    l.unlock();
    cambio_.notify_all();
}

void Tuberia::termino()
{
    if (actual_ && actual_->filas > 0)
        entrego();
    actual_.reset();
    {
        std::lock_guard l(m_);
        cerrado_ = true;
    }
    cambio_.notify_all();
    if (hilo_.joinable())
        hilo_.join();
    if (error_)
        std::rethrow_exception(error_);
}

void Tuberia::trabajo()
{
    for (;;) {
        std::unique_ptr<Lote> lote;
        {
            std::unique_lock l(m_);
            cambio_.wait(l, [this] { return !llenos_.empty() || cerrado_; });
            if (llenos_.empty())
                return; // closed and everything written
            lote = std::move(llenos_.front());
            llenos_.pop_front();
        }
        cambio_.notify_all();
        try {
            for (size_t f = 0; f < lote->filas; ++f)
                escritor_(lote->valores.data() + f * columnas_);
        } catch (...) {
            std::lock_guard l(m_);
            error_ = std::current_exception();
            fallo_ = true;
            llenos_.clear();
            cambio_.notify_all();
            return;
        }
        std::lock_guard l(m_);
        libres_.push_back(std::move(lote));
    }
}

} // namespace velda
