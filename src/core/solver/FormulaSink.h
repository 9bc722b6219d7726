#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Where a propositional formula is written: its variables numbered from 1,
// its clauses of literals (a positive number a variable, negative its
// negation). A formula's encoder writes into any sink, once: into a
// counting one to size the formula, into the solver's to search it.
class IFormulaSink {
public:
    virtual ~IFormulaSink() = default;

    // A new variable, numbered after the last one.
    virtual int NewVar() = 0;
    // A clause of `count` literals; an empty one makes the formula false.
    virtual void AddClause(const int* lits, std::size_t count) = 0;

    // The variables numbered so far, the clauses and literals written.
    virtual int Variables() const = 0;
    virtual std::int64_t Clauses() const = 0;
    virtual std::int64_t Literals() const = 0;

    void Clause(std::initializer_list<int> lits) { AddClause(lits.begin(), lits.size()); }
    void Clause(const std::vector<int>& lits) { AddClause(lits.data(), lits.size()); }
};
