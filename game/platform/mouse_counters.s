| The mouse counter reader's last counter value and its sums.
	at	0x47a9e
g_mouse_joy0:
	.word	0
g_mouse_x:
	.word	0
g_mouse_y:
	.word	0
