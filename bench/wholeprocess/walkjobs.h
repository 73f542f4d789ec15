// The two jobs every reader in this folder does, and the checksum each prints, so that the
// driver can check that all readers did the same work:
//   journal FILE ACCOUNT  every live journal row; the rows of ACCOUNT (from or to) are counted
//                         and their amounts summed in cents, signed towards the account;
//   members FILE          every field of every live member row: the non-blank characters of
//                         the text fields and the set logical fields are counted.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace walkjobs {

struct Statement {
    double account = 0;
    long long rows = 0;
    long long matched = 0;
    long long cents = 0;

    // Counts one row; when it is one of the account's, `amountInCents()` is read and added.
    template <typename Amount> void add(double from, double to, Amount&& amountInCents) {
        ++rows;
        const bool incoming = to == account;
        const bool outgoing = from == account;
        if (incoming || outgoing) {
            ++matched;
            const long long amount = amountInCents();
            cents += (incoming ? amount : 0) - (outgoing ? amount : 0);
        }
    }
    static long long inCents(double amount) { return std::llround(amount * 100.0); }
    void print() const {
        std::printf("journal rows=%lld matched=%lld cents=%lld\n", rows, matched, cents);
    }
};

struct Decode {
    long long rows = 0;
    long long characters = 0;
    long long marks = 0;

    void print() const {
        std::printf("members rows=%lld characters=%lld marks=%lld\n", rows, characters, marks);
    }
};

inline long long nonBlank(const char* text, size_t length) {
    long long count = 0;
    for (size_t i = 0; i < length; ++i) {
        count += text[i] != ' ' && text[i] != '\0';
    }
    return count;
}

// The job named on the command line; exits with a usage message when it is not one of the two.
enum class Job { Journal, Members };

inline Job parseArguments(int argc, char* argv[], const char*& file, double& account) {
    if (argc == 4 && std::strcmp(argv[1], "journal") == 0) {
        file = argv[2];
        account = std::atof(argv[3]);
        return Job::Journal;
    }
    if (argc == 3 && std::strcmp(argv[1], "members") == 0) {
        file = argv[2];
        return Job::Members;
    }
    std::fprintf(stderr, "usage: %s journal FILE ACCOUNT | members FILE\n", argv[0]);
    std::exit(2);
}

} // namespace walkjobs
