// Keeps the test support library non-empty while it has no helpers of its own.
namespace varex_test_support {
int anchor = 0;
}
