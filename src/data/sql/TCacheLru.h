#pragma once

#include <QHash>
#include <list>
#include <utility>

/// A cache that forgets its least recently used entries once it holds more than a number of
/// entries or more than a total weight (for text: its length). An entry heavier than an
/// eighth of the total is not kept at all, so that one huge text cannot empty the cache.
template<typename Chave, typename Valor>
class TCacheLru
{
public:
    TCacheLru(qsizetype maximoItens, qsizetype maximoPeso)
        : m_maximoItens(maximoItens), m_maximoPeso(maximoPeso)
    {
    }

    /// The value kept for the key (now the most recently used), or null.
    Valor* Buscar(const Chave& chave)
    {
        const auto it = m_indice.constFind(chave);
        if (it == m_indice.constEnd())
            return nullptr;
        m_itens.splice(m_itens.begin(), m_itens, *it);
        return &m_itens.front().valor;
    }

    /// Whether an entry of that weight would be kept.
    bool Cabe(qsizetype peso) const { return peso <= m_maximoPeso / 8; }

    /// Keeps a value (replacing one under the same key) and forgets what no longer fits.
    /// Returns the kept value, or null when it is too heavy to keep (see Cabe).
    Valor* Inserir(const Chave& chave, Valor valor, qsizetype peso)
    {
        Remover(chave);
        if (!Cabe(peso))
            return nullptr;
        m_itens.push_front(TItem { chave, std::move(valor), peso });
        m_indice.insert(chave, m_itens.begin());
        m_peso += peso;
        while (m_itens.size() > 1 && (qsizetype(m_itens.size()) > m_maximoItens || m_peso > m_maximoPeso)) {
            m_peso -= m_itens.back().peso;
            m_indice.remove(m_itens.back().chave);
            m_itens.pop_back();
        }
        return &m_itens.front().valor;
    }

    void Remover(const Chave& chave)
    {
        const auto it = m_indice.constFind(chave);
        if (it == m_indice.constEnd())
            return;
        m_peso -= (*it)->peso;
        m_itens.erase(*it);
        m_indice.erase(it);
    }

    void Limpar()
    {
        m_indice.clear();
        m_itens.clear();
        m_peso = 0;
    }

    /// Calls f(valor) for every value kept, most recently used first.
    template<typename F>
    void ParaCada(F&& f)
    {
        for (TItem& item : m_itens)
            f(item.valor);
    }

    qsizetype Quantidade() const { return qsizetype(m_itens.size()); }
    qsizetype Peso() const { return m_peso; }

private:
    struct TItem
    {
        Chave chave;
        Valor valor;
        qsizetype peso;
    };

    qsizetype m_maximoItens;
    qsizetype m_maximoPeso;
    qsizetype m_peso = 0;
    std::list<TItem> m_itens;
    QHash<Chave, typename std::list<TItem>::iterator> m_indice;
};
