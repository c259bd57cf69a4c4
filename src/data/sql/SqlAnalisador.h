#pragma once

#include "data/sql/SqlArvore.h"
#include "data/sql/SqlTokensSignificativos.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace DialetoInterno {

/// Reads the significant tokens of a T-SQL text into syntax trees, one per statement, by
/// recursive descent. Raises "Construção SQL não suportada" on what it does not know.
class Analisador
{
public:
    Analisador(const QString& sql, const std::vector<TTokenSignificativo>& tokens)
        : m_sql(sql), m_tokens(tokens)
    {
    }

    std::vector<PNo> Instrucoes();

private:
    const QString& m_sql;
    const std::vector<TTokenSignificativo>& m_tokens;
    int m_posicao = 0; ///< the token being read

    const TTokenSignificativo& Atual() const { return m_tokens[m_posicao]; }

    // -- reading tokens (SqlAnalisador.cpp); `adiante` looks that many tokens ahead

    int Total() const { return int(m_tokens.size()); }
    bool Palavra(const char* palavra, int adiante = 0) const;
    bool Simbolo(const char* simbolo, int adiante = 0) const;
    bool Tipo(TTipoToken tipo, int adiante = 0) const;
    /// A name that may be an alias: a plain non-reserved identifier or a [bracketed] one.
    bool NomeLivre(int adiante = 0) const;
    /// What token `indice` stands for: a name without brackets, a text without quotes.
    QString Valor(int indice) const;
    [[noreturn]] void ErroSintaxe() const;
    void EsperarPalavra(const char* palavra);
    void EsperarSimbolo(const char* simbolo);
    bool AceitarPalavra(const char* palavra);
    bool AceitarSimbolo(const char* simbolo);

    template<class T>
    std::unique_ptr<T> Novo(int inicio)
    {
        auto no = std::make_unique<T>();
        no->Inicio = inicio;
        return no;
    }
    template<class T>
    T* Fechar(T* no)
    {
        no->Fim = m_posicao - 1;
        return no;
    }

    // -- statements (SqlAnalisador.cpp)

    PNo Instrucao();
    PNo Set();
    PNo Insert();
    PNo Update();
    PNo Delete();
    PNo Create();
    PNo Drop();
    PNo If();

    // -- queries (SqlAnalisador.cpp)

    std::unique_ptr<TConsulta> Consulta();
    std::unique_ptr<TNucleo> Nucleo();
    std::unique_ptr<TItem> Item();
    std::unique_ptr<TFonte> Fonte();
    /// A table, view, #temp table or (in FROM) table function, with its alias and hints.
    std::unique_ptr<TFonte> FonteTabela(bool daConsulta);
    void Alias(TFonte* no, bool obrigatorio);
    /// a, a.b, a.b.c (the names of a table or column).
    QStringList PartesDoNome();
    std::unique_ptr<TNome> NomeSimples();
    std::unique_ptr<TSubconsulta> Subconsulta();
    TTipoSql TipoSql();

    // -- expressions, by precedence from the loosest (SqlAnalisadorExpressoes.cpp)

    PNo Expressao() { return Disjuncao(); }
    PNo Binario(PNo esquerda, int tokOperador, QString operador, PNo direita);
    PNo Disjuncao();
    PNo Conjuncao();
    PNo Negacao();
    PNo Predicado();
    PNo Aditivo();
    PNo Multiplicativo();
    PNo Unario();
    PNo Primario();
    void ArgumentosFuncao(TFuncao* no);
    PNo Case();
};

} // namespace DialetoInterno
