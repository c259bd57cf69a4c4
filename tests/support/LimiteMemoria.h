#pragma once

#include <cstddef>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

/// For the life of the object, the process may use at most the address space it uses now plus
/// a margin: a runaway allocation then fails at once (std::bad_alloc) instead of taking the
/// machine's memory. The previous limit comes back at the end.
class TLimiteMemoria
{
public:
    explicit TLimiteMemoria(std::size_t margemBytes)
    {
        if (getrlimit(RLIMIT_AS, &m_anterior) != 0)
            return;
        rlimit novo = m_anterior;
        novo.rlim_cur = EmUso() + margemBytes;
        if (m_anterior.rlim_max != RLIM_INFINITY && novo.rlim_cur > m_anterior.rlim_max)
            novo.rlim_cur = m_anterior.rlim_max;
        m_ativo = setrlimit(RLIMIT_AS, &novo) == 0;
    }
    ~TLimiteMemoria()
    {
        if (m_ativo)
            setrlimit(RLIMIT_AS, &m_anterior);
    }
    TLimiteMemoria(const TLimiteMemoria&) = delete;
    TLimiteMemoria& operator=(const TLimiteMemoria&) = delete;

    bool Ativo() const { return m_ativo; }

    /// Address space in use (bytes).
    static std::size_t EmUso() { return Statm(0); }
    /// Resident memory (bytes).
    static std::size_t Residente() { return Statm(1); }

private:
    static std::size_t Statm(int campo)
    {
        unsigned long valores[2] = { 0, 0 };
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%lu %lu", &valores[0], &valores[1]) != 2)
                valores[0] = valores[1] = 0;
            std::fclose(f);
        }
        return std::size_t(valores[campo]) * std::size_t(sysconf(_SC_PAGESIZE));
    }

    rlimit m_anterior {};
    bool m_ativo = false;
};
