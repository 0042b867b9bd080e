#pragma once

namespace KorvaneFramework {

// The case flag of the text comparisons and searches. Its meaning is fixed per routine:
// `Compare` compares case-insensitively for One, `FindSubstr` searches exactly for One.
namespace ECaseSensitivity {
enum E : int { Zero = 0, One = 1 };
}

namespace ECompareResult {
enum E : int { Less = -1, Equal = 0, Greater = 1 };
}

} // namespace KorvaneFramework
