| The name of the game file whose first 2,000 bytes are the noise wave; the close after a write also
| opens and closes it.
	at	0x409a0
blanc_snd_name:
	.asciz	"BLANC.SND"
