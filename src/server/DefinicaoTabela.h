/*
 * Builds one Tabela through chained calls. Each call appends a column, a key part, a foreign key,
 * a unique constraint, an index or a check to the table held inside, and returns the same builder.
 * Pronta hands back a copy of what was gathered. Id and Identidade both add a required integer
 * column and append it to the primary key, so consecutive calls build a composite key in call
 * order. Pk replaces that list outright. Foreign keys get only their column and referred table
 * here; their names and referenced columns stay empty.
 */
#pragma once

#include "server/EsquemaBanco.h"

namespace EsquemaInterno {

/// Fluent description of one table; names of constraints follow the house rules:
/// PK_<Tabela>, FK_<Dependente>_<Referida>[_<Coluna>], UK_/IX_<Tabela>_<Colunas>.
class Def
{
public:
    explicit Def(const QString& nome) { m_t.Nome = nome; }

    // Every typed helper below funnels through here. Tamanho only matters for text columns and is
    // 0 elsewhere, and an empty padrao means no default.
    Def& Col(const QString& nome, TipoColuna tipo, int tamanho = 0, bool obrigatoria = false,
        const QString& padrao = {})
    {
        Coluna c;
        c.Nome = nome;
        c.Tipo = tipo;
        c.Tamanho = tamanho;
        c.Obrigatoria = obrigatoria;
        c.Padrao = padrao;
        m_t.Colunas.append(c);
        return *this;
    }
    /// Key column supplied by the client (NEXTID, typed codes) or one part of a composite key.
    Def& Id(const QString& nome)
    {
        Col(nome, TipoColuna::Inteiro, 0, true);
        m_t.ChavePrimaria.append(nome);
        return *this;
    }
    /// Key the database generates when the insert leaves it out.
    Def& Identidade(const QString& nome)
    {
        Col(nome, TipoColuna::Inteiro, 0, true);
        // last() is the column Col has just appended, so the identity flag lands on the new key
        // column.
        m_t.Colunas.last().Identidade = true;
        m_t.ChavePrimaria.append(nome);
        return *this;
    }
    Def& Int(const QString& nome, bool obrigatoria = false, const QString& padrao = {})
    {
        return Col(nome, TipoColuna::Inteiro, 0, obrigatoria, padrao);
    }
    /// Integer column referencing another table's primary key.
    Def& Ref(const QString& nome, const QString& tabela, bool obrigatoria = false)
    {
        Int(nome, obrigatoria);
        return Fk(nome, tabela);
    }
    // Flag columns are always required and default to "0" unless another default is given.
    Def& Flag(const QString& nome, const QString& padrao = QStringLiteral("0"))
    {
        return Col(nome, TipoColuna::Flag, 0, true, padrao);
    }
    Def& Txt(const QString& nome, int tamanho, bool obrigatoria = false, const QString& padrao = {})
    {
        return Col(nome, TipoColuna::Texto, tamanho, obrigatoria, padrao);
    }
    Def& Memo(const QString& nome) { return Col(nome, TipoColuna::TextoLongo); }
    Def& Din(const QString& nome, bool obrigatoria = false, const QString& padrao = {})
    {
        return Col(nome, TipoColuna::Dinheiro, 0, obrigatoria, padrao);
    }
    Def& Qtd(const QString& nome, bool obrigatoria = false, const QString& padrao = {})
    {
        return Col(nome, TipoColuna::Quantidade, 0, obrigatoria, padrao);
    }
    Def& DH(const QString& nome, bool obrigatoria = false, const QString& padrao = {})
    {
        return Col(nome, TipoColuna::DataHora, 0, obrigatoria, padrao);
    }
    Def& Bin(const QString& nome, bool obrigatoria = false)
    {
        return Col(nome, TipoColuna::Binario, 0, obrigatoria);
    }
    // Replaces any key parts added by Id or Identidade. Used for a text key, after the column has
    // been added with Txt.
    Def& Pk(const QStringList& colunas)
    {
        m_t.ChavePrimaria = colunas;
        return *this;
    }
    Def& Fk(const QString& coluna, const QString& tabela)
    {
        ChaveEstrangeira fk;
        fk.Colunas = { coluna };
        fk.TabelaReferida = tabela;
        m_t.Estrangeiras.append(fk);
        return *this;
    }
    Def& Unica(const QStringList& colunas)
    {
        // Example: Unica({"IdCliente"}) on TbConta gives UK_TbConta_IdCliente. Multiple columns
        // are joined by underscores.
        m_t.Unicas.append({ QStringLiteral("UK_%1_%2").arg(m_t.Nome, colunas.join('_')), colunas });
        return *this;
    }
    Def& Ix(const QStringList& colunas)
    {
        m_t.Indices.append({ QStringLiteral("IX_%1_%2").arg(m_t.Nome, colunas.join('_')), colunas });
        return *this;
    }
    Def& Check(const QString& sufixo, const QString& expressao)
    {
        m_t.Verificacoes.append({ QStringLiteral("CK_%1_%2").arg(m_t.Nome, sufixo), expressao });
        return *this;
    }

    // Returns a copy, so the builder can be discarded right after.
    Tabela Pronta() const { return m_t; }

private:
    Tabela m_t;
};

} // namespace EsquemaInterno
