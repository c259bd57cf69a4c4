#pragma once

#include "ui/Dialogos.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

/// A scripted dialog service for tests: each prompt the code under test shows takes the next
/// answer queued for its kind, and every prompt is recorded. A prompt with no answer queued
/// fails the test and gets a harmless answer (No, Cancel, closed, nothing chosen), so that a
/// test never blocks on a modal window.
///
///     TDialogosRoteiro roteiro;
///     TGuardaDialogos guarda(roteiro);
///     roteiro.ResponderPergunta(true).EsperarMensagem();
///     ... // code that asks a Yes/No question, then shows a message
///     EXPECT_EQ(roteiro.Chamadas()[0].Texto, "Confirma a exclusão?");
class TDialogosRoteiro : public IDialogos
{
public:
    enum class TTipoChamada {
        MensagemBotoes,
        Mensagem,
        PerguntaSimNao,
        PerguntaSimNaoCancelar,
        Entrada,
        AbrirArquivo,
        SalvarArquivo,
        SelecionarPasta
    };

    struct TChamada
    {
        TTipoChamada Tipo;
        QString Titulo;
        QString Texto; ///< message, question, input prompt; the filter for file dialogs
        QStringList Botoes; ///< the captions of MensagemBotoes
        TTipoMensagem Icone = TTipoMensagem::Personalizado;
        int IndiceCancelar = -1;
        int IndicePadrao = -1;
        QString Valor; ///< input default, suggested file name or folder, starting folder
    };

    /// A plain message (Mensagem) is expected.
    TDialogosRoteiro& EsperarMensagem()
    {
        m_mensagens.push_back(true);
        return *this;
    }
    /// The next Yes/No question is answered Yes (true) or No.
    TDialogosRoteiro& ResponderPergunta(bool Sim)
    {
        m_perguntas.push_back(Sim);
        return *this;
    }
    /// The next MensagemBotoes or PerguntaSimNaoCancelar is answered with this index
    /// (-1: closed without a button).
    TDialogosRoteiro& ResponderBotao(int Indice)
    {
        m_botoes.push_back(Indice);
        return *this;
    }
    /// The next input box returns this text, or is cancelled with nullopt.
    TDialogosRoteiro& ResponderEntrada(std::optional<QString> Texto)
    {
        m_entradas.push_back(std::move(Texto));
        return *this;
    }
    /// The next open or save dialog chooses this file (empty: cancelled).
    TDialogosRoteiro& ResponderArquivo(QString Arquivo)
    {
        m_arquivos.push_back(std::move(Arquivo));
        return *this;
    }

    /// The next folder chooser returns this folder (empty: cancelled).
    TDialogosRoteiro& ResponderPasta(QString Pasta)
    {
        m_pastas.push_back(std::move(Pasta));
        return *this;
    }

    const std::vector<TChamada>& Chamadas() const { return m_chamadas; }
    /// The texts of all prompts, in order.
    QStringList Textos() const
    {
        QStringList textos;
        for (const TChamada& c : m_chamadas)
            textos << c.Texto;
        return textos;
    }
    /// Answers queued but never asked for.
    int Pendentes() const
    {
        return int(m_mensagens.size() + m_perguntas.size() + m_botoes.size() + m_entradas.size()
            + m_arquivos.size() + m_pastas.size());
    }

    int MensagemBotoes(const QString& Titulo, const QString& Mensagem, TTipoMensagem Tipo,
        const QStringList& Botoes, int IndiceCancelar, int IndicePadrao, bool) override
    {
        Registrar({ TTipoChamada::MensagemBotoes, Titulo, Mensagem, Botoes, Tipo, IndiceCancelar,
            IndicePadrao, {} });
        return Proxima(m_botoes, -1);
    }

    void Mensagem(const QString& Texto, const QString& Titulo) override
    {
        Registrar({ TTipoChamada::Mensagem, Titulo, Texto, {}, TTipoMensagem::Personalizado, -1, -1, {} });
        Proxima(m_mensagens, false);
    }

    bool PerguntaSimNao(
        const QString& Titulo, const QString& Texto, TTipoMensagem Tipo, bool PadraoNao) override
    {
        Registrar({ TTipoChamada::PerguntaSimNao, Titulo, Texto, {}, Tipo, 1, PadraoNao ? 1 : 0, {} });
        return Proxima(m_perguntas, false);
    }

    int PerguntaSimNaoCancelar(const QString& Titulo, const QString& Texto, TTipoMensagem Tipo) override
    {
        Registrar({ TTipoChamada::PerguntaSimNaoCancelar, Titulo, Texto, {}, Tipo, 2, 0, {} });
        return Proxima(m_botoes, 2);
    }

    std::optional<QString> Entrada(
        const QString& Titulo, const QString& Prompt, const QString& Padrao) override
    {
        Registrar(
            { TTipoChamada::Entrada, Titulo, Prompt, {}, TTipoMensagem::Personalizado, -1, -1, Padrao });
        return Proxima(m_entradas, std::optional<QString>());
    }

    QString AbrirArquivo(const QString& Titulo, const QString& Filtro, const QString& Pasta) override
    {
        Registrar(
            { TTipoChamada::AbrirArquivo, Titulo, Filtro, {}, TTipoMensagem::Personalizado, -1, -1, Pasta });
        return Proxima(m_arquivos, QString());
    }

    QString SalvarArquivo(
        const QString& Titulo, const QString& Filtro, const QString& NomeSugerido, const QString&) override
    {
        Registrar({ TTipoChamada::SalvarArquivo, Titulo, Filtro, {}, TTipoMensagem::Personalizado, -1, -1,
            NomeSugerido });
        return Proxima(m_arquivos, QString());
    }

    QString SelecionarPasta(const QString& Prompt, const QString& Pasta) override
    {
        Registrar(
            { TTipoChamada::SelecionarPasta, {}, Prompt, {}, TTipoMensagem::Personalizado, -1, -1, Pasta });
        return Proxima(m_pastas, QString());
    }

private:
    void Registrar(TChamada chamada) { m_chamadas.push_back(std::move(chamada)); }

    template<typename T>
    T Proxima(std::deque<T>& fila, T seguro)
    {
        if (fila.empty()) {
            const TChamada& c = m_chamadas.back();
            ADD_FAILURE() << "Unexpected prompt (kind " << int(c.Tipo) << "): \"" << c.Titulo.toStdString()
                          << "\" / \"" << c.Texto.toStdString() << "\"";
            return seguro;
        }
        // Starting from the safe value keeps GCC from seeing an uninitialised optional.
        T resposta = seguro;
        std::swap(resposta, fila.front());
        fila.pop_front();
        return resposta;
    }

    std::deque<bool> m_mensagens;
    std::deque<bool> m_perguntas;
    std::deque<int> m_botoes;
    std::deque<std::optional<QString>> m_entradas;
    std::deque<QString> m_arquivos;
    std::deque<QString> m_pastas;
    std::vector<TChamada> m_chamadas;
};

/// Installs a dialog service for the life of the guard, then goes back to the Qt dialogs.
/// With a script, answers still queued at the end fail the test: a prompt the test expected
/// never came.
class TGuardaDialogos
{
public:
    explicit TGuardaDialogos(IDialogos& dialogos) : m_roteiro(dynamic_cast<TDialogosRoteiro*>(&dialogos))
    {
        DefinirDialogos(&dialogos);
    }
    ~TGuardaDialogos()
    {
        DefinirDialogos(nullptr);
        if (m_roteiro && m_roteiro->Pendentes() > 0)
            ADD_FAILURE() << m_roteiro->Pendentes() << " scripted answer(s) never asked for";
    }
    TGuardaDialogos(const TGuardaDialogos&) = delete;
    TGuardaDialogos& operator=(const TGuardaDialogos&) = delete;

private:
    TDialogosRoteiro* m_roteiro;
};
