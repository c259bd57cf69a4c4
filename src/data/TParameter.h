#pragma once

#include "data/TField.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

enum class TParameterDirection { pdInput, pdOutput, pdInputOutput, pdReturnValue };

/// One parameter of a command, query or stored procedure.
class TParameter
{
public:
    TParameter(QString nome, TFieldType tipo = TFieldType::ftUnknown,
        TParameterDirection direcao = TParameterDirection::pdInput, int tamanho = 0, QVariant valor = {})
        : m_nome(std::move(nome)), m_tipo(tipo), m_direcao(direcao), m_tamanho(tamanho),
          m_valor(std::move(valor))
    {
    }

    const QString& Name() const { return m_nome; }
    void SetName(const QString& nome) { m_nome = nome; }
    TFieldType DataType() const { return m_tipo; }
    void SetDataType(TFieldType tipo) { m_tipo = tipo; }
    TParameterDirection Direction() const { return m_direcao; }
    void SetDirection(TParameterDirection direcao) { m_direcao = direcao; }
    int Size() const { return m_tamanho; }
    void SetSize(int tamanho) { m_tamanho = tamanho; }
    const QVariant& Value() const { return m_valor; }
    /// Assigning a text longer than Size enlarges Size, as the classic parameters do.
    void SetValue(const QVariant& valor);
    bool EhEntrada() const
    {
        return m_direcao == TParameterDirection::pdInput || m_direcao == TParameterDirection::pdInputOutput;
    }
    bool EhSaida() const
    {
        return m_direcao == TParameterDirection::pdOutput || m_direcao == TParameterDirection::pdInputOutput
            || m_direcao == TParameterDirection::pdReturnValue;
    }

private:
    QString m_nome;
    TFieldType m_tipo;
    TParameterDirection m_direcao;
    int m_tamanho;
    QVariant m_valor;
};

/// The ordered parameter list of a command, query or procedure.
class TParameters
{
public:
    int Count() const { return static_cast<int>(m_itens.size()); }
    TParameter* Items(int indice) const { return m_itens[static_cast<size_t>(indice)].get(); }
    /// By name ignoring letter case (a leading ':' or '@' in the argument is ignored);
    /// nullptr when absent.
    TParameter* FindParam(const QString& nome) const;
    /// Raises EDatabaseError "Parâmetro 'X' não encontrado." when absent.
    TParameter* ParamByName(const QString& nome) const;
    TParameter* AddParameter(const QString& nome, TFieldType tipo = TFieldType::ftUnknown,
        TParameterDirection direcao = TParameterDirection::pdInput, int tamanho = 0,
        const QVariant& valor = {});
    void Clear() { m_itens.clear(); }
    /// Rebuilds the list from the ":Name" placeholders of a statement (each name once, in
    /// order of first use), keeping type and value of parameters that were already there.
    void ParseSQL(const QString& sql);
    /// Names of the ":Name" placeholders of a statement, each once, in order of first use.
    static QStringList NomesNoSQL(const QString& sql);

private:
    std::vector<std::unique_ptr<TParameter>> m_itens;
};
