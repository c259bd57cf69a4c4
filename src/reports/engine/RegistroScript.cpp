/*
 * Keeps the process-wide lists of script functions, variables and classes in a function-local
 * static and replaces entries by name. It also tracks the run active on each thread through a
 * thread_local pointer, which TContextoExecucaoAtivo sets and restores, so nested runs unwind to
 * the outer one.
 */
#include "reports/engine/RegistroScript.h"

namespace {

struct TRegistro
{
    QList<TFuncaoScript> Funcoes;
    QList<TVariavelScript> Variaveis;
    QList<TClasseScript> Classes;
};

// Kept per thread, so runs on different threads each see their own context.
thread_local IContextoExecucaoScript* contextoAtual = nullptr;

TRegistro& Registro()
{
    static TRegistro registro;
    return registro;
}

template<typename T>
void Substituir(QList<T>& lista, T item)
{
    // Linear search by name: an existing entry is overwritten in place and keeps its position; a
    // new name is appended.
    for (T& existente : lista) {
        if (existente.Nome == item.Nome) {
            existente = std::move(item);
            return;
        }
    }
    lista.append(std::move(item));
}

} // namespace

void RegistroScript::RegistrarFuncao(TFuncaoScript funcao)
{
    Substituir(Registro().Funcoes, std::move(funcao));
}

void RegistroScript::RegistrarVariavel(TVariavelScript variavel)
{
    Substituir(Registro().Variaveis, std::move(variavel));
}

void RegistroScript::RegistrarClasse(TClasseScript classe)
{
    Substituir(Registro().Classes, std::move(classe));
}

void RegistroScript::Remover(const QString& nome)
{
    // The name is removed from all three lists, so a function and a variable that share it both
    // go.
    auto mesmoNome = [&](const auto& item) {
        return item.Nome == nome;
    };
    Registro().Funcoes.removeIf(mesmoNome);
    Registro().Variaveis.removeIf(mesmoNome);
    Registro().Classes.removeIf(mesmoNome);
}

const QList<TFuncaoScript>& RegistroScript::Funcoes()
{
    return Registro().Funcoes;
}

const QList<TVariavelScript>& RegistroScript::Variaveis()
{
    return Registro().Variaveis;
}

const QList<TClasseScript>& RegistroScript::Classes()
{
    return Registro().Classes;
}

// The result points into the list and may be invalidated by a later registration or removal.
const TFuncaoScript* RegistroScript::Funcao(const QString& nome)
{
    for (const TFuncaoScript& f : Registro().Funcoes) {
        if (f.Nome == nome)
            return &f;
    }
    return nullptr;
}

IContextoExecucaoScript* RegistroScript::ContextoAtual()
{
    return contextoAtual;
}

// Saves the current pointer before replacing it, so the destructor can put it back.
TContextoExecucaoAtivo::TContextoExecucaoAtivo(IContextoExecucaoScript* contexto) : m_anterior(contextoAtual)
{
    contextoAtual = contexto;
}

TContextoExecucaoAtivo::~TContextoExecucaoAtivo()
{
    contextoAtual = m_anterior;
}
