| The three pointers to the interpreter's string buffers: current, second and store source. String
| operations and stores exchange these pointers instead of copying text.
	at	0x47d0e
g_string_buffers:
	.long	0, 0, 0
