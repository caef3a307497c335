// A sparse linear least-squares system in the shape unwrapping needs:
// complex variables with start values, some of them locked, and homogeneous
// rows (sum of coefficient x variable, ideally 0). A conformal map is
// complex-linear, so a vertex's (u, v) is one variable u + iv and a
// triangle's condition one row; the system is half the size of its real
// form and factorises about four times faster. Locked variables move to the
// right-hand side; the free ones are solved by conjugate gradient on the
// normal equations with a diagonal preconditioner, or, for systems large
// enough that a factorisation is faster, by sparse Cholesky.
#pragma once

#include "core/Array.h"

#include <complex>

class LeastSquaresSolver {
public:
    using Complex = std::complex<double>;

    enum class Path { None, Iterative, Direct };

    struct Result {
        Path path = Path::None;
        // Conjugate-gradient steps taken; 0 on the direct path.
        int iterations = 0;
        // False when the solution was not finite or the limit ran out
        // before the threshold; a non-finite solution is not applied.
        bool converged = false;
    };

    // Systems with at least this many free variables are factorised, unless
    // the iteration limit is so low that conjugate gradient costs less: from
    // an unwrapping island of about a hundred vertices on, the factorisation
    // is faster than conjugate gradient converges, and the gap grows with
    // the island (conjugate gradient needs more steps the larger it is).
    static constexpr int kDirectFromFreeVariables = 128;
    // Factorising an unwrapping island costs about as many conjugate-gradient
    // steps as the square root of its free variables, or fewer.
    static constexpr double kFactorisationStepsPerRootVariable = 1;
    // Whether solve takes the direct path.
    static bool factorises(int freeVariables, int maxIterations);

    explicit LeastSquaresSolver(int variableCount);

    void setVariable(int index, Complex value) { values[index] = value; }
    Complex variable(int index) const { return values[index]; }
    // A locked variable keeps its value through the solve.
    void lockVariable(int index) { locked[index] = 1; }

    // Rows are built one at a time; a coefficient of 0 adds nothing.
    void beginRow() { ++rowCount; }
    void addCoefficient(int index, Complex coefficient);

    // Moves the free variables to the least-squares solution. The iterative
    // path stops after maxIterations steps or once the normal equations'
    // residual falls to threshold relative to their right side. Variables
    // no row mentions keep their values, as locked ones do.
    Result solve(int maxIterations, double threshold);

private:
    struct Entry {
        int row;
        int index;
        Complex coefficient;
    };

    Array<Complex> values;
    Array<char> locked;
    Array<Entry> entries;
    int rowCount = 0;
};
