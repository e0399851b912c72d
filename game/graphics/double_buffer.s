| The renderer's double-buffer flag (REDRAWON, REDRAWOFF).
	at	0x47cf5
g_double_buffer:
	.byte	0
