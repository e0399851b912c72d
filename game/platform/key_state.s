| The key reader's state: the key held now, the qualifiers, the matrix as read and as seen last.
	at	0x47a2c
g_key:
	.byte	0
g_key_qualifiers:
	.byte	0
g_kbd_matrix:
	.space	16
g_kbd_matrix_prev:
	.space	16
